#pragma once
// What the four screen-fitting components share: the screen's aspect against the 9:16 layout
// and the line each logs about the screen it saw.
namespace ScreenFit {

constexpr float kReferenceAspect = 0.5625f;

// Screen width / height; logs "canvasScaler = <a>  screenW = <w>   screenH = <h>".
float MeasureAndLog();

}  // namespace ScreenFit
