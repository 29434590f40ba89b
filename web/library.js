// Functions of the page's runtime that the game's C++ calls (WebPage.cpp).
mergeInto(LibraryManager.library, {
  // SDL's audio calls the runtime's autoResumeAudioContext and dynCall, which a build only
  // carries when something depends on them; the page's own unlock (pre.js) does the rest.
  jj_web_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  jj_web_runtime: function () {},
});
