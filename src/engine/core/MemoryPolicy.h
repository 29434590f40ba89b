#pragma once
// How the program's heap hands memory back. Called first thing in main, before any thread.
namespace engine {

// Large blocks (decoded pictures, the GL driver's copies of textures) are each mapped on their
// own, so freeing one returns its pages at once. glibc would otherwise raise its threshold after
// the first such block is freed and serve later ones from the heap, where a freed picture often
// stays resident: on a settled board that is about 15 MB of a 155 MB process on software GL.
void ApplyMemoryPolicy();

}  // namespace engine
