#pragma once
// The browser build's frame loop and its calls from the page (WebPage.cpp).

namespace app {

// Runs the game one engine frame per animation frame of the page; does not return.
void RunInBrowser();

}  // namespace app
