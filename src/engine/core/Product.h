#pragma once
// Who the application is. The executable sets it first thing; the engine reads it for the window
// title, the saved-data folder and the product token of its web requests, so nothing below the
// application names the product.
#include <string>

namespace engine {

struct Product {
    std::string name = "Game";  // the window title
    // The folder name under the user's data home; $<DATAFOLDER>_DATA_DIR (upper case, other
    // characters as '_') names another folder outright.
    std::string dataFolder = "game";
    std::string userAgent = "Game";  // web requests send "<userAgent>/<version>"
    // The id of the launcher entry (its .desktop file's name). The desktop pairs a window with
    // its entry, and so shows the entry's icon for it, by the window's class (X11) or app id
    // (Wayland): windows take this for both. Empty: SDL names them after the executable.
    std::string desktopId = {};
};

void SetProduct(Product product);
// A copy: web requests read it from their own thread.
Product CurrentProduct();
// "juice-jar" -> "JUICE_JAR_DATA_DIR".
std::string DataFolderVariable(const Product& product);

}  // namespace engine
