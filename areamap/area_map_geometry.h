// The area map's pixel geometry without a window: distances for picking, clipping of far-off
// lines to the window, the status text of the cursor's position and the layout of the object
// balloon. Screen positions are doubles: a point far outside the window has a position beyond
// any 32-bit pixel, and is clipped before it is drawn.
#pragma once

#include <string>

struct AreaMapPointF {
    double x = 0;
    double y = 0;
};

// Euclidean distance of two pixel points.
double wivPOIHdl_PointDistance(const AreaMapPointF& a, const AreaMapPointF& b);
// Distance from p to the segment a-b: to the nearer end when the foot of p lies outside it, to
// a for a segment of length 0.
double wivLineHdl_SegmentDistance(const AreaMapPointF& a, const AreaMapPointF& b,
                                  const AreaMapPointF& p);

// Cuts the segment a-b to the rectangle (left, top) to (right, bottom); false when no part of it
// lies inside. Non-finite ends give false.
bool AreaMap_ClipSegment(double left, double top, double right, double bottom, AreaMapPointF& a,
                         AreaMapPointF& b);

// The status bar text of a position: with latLongUnit 0 degrees, minutes and seconds with the
// hemisphere, otherwise signed decimal degrees; latitudeLabel and longitudeLabel are the
// localised "Latitude:" and "Longitude:".
std::u16string AreaMap_StatusText(double latitude, double longitude, int latLongUnit,
                                  const std::u16string& latitudeLabel,
                                  const std::u16string& longitudeLabel);

// Where the object balloon goes: a body of the content size (or the text's extent) inside
// margins of 12 and 10 pixels, with a leader of 25 x 50 pixels whose tip touches the anchor
// rectangle 6 pixels inside its corner. The leader points down and right from the body; it
// flips to the left side when the body would cross the work area's left edge, and to the top
// when it would cross its top edge.
struct BalloonLayout {
    int width = 0;   // window, leader included
    int height = 0;  //
    int x = 0;       // window's top-left corner on the screen
    int y = 0;
    bool flipLeft = false;
    bool flipTop = false;
    // The body (without leader) inside the window.
    int bodyTop = 0;
    int bodyHeight = 0;
    // The leader triangle inside the window.
    int leader[3][2] = {};
};

struct BalloonRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr int kBalloonMarginX = 12;
constexpr int kBalloonMarginY = 10;
constexpr int kBalloonLeaderWidth = 25;
constexpr int kBalloonLeaderHeight = 50;
constexpr int kBalloonAnchorInset = 12;

// anchor: the screen rectangle the leader points at; body: the content's width and height;
// workArea: the available screen area of the monitor that holds the owner window.
BalloonLayout Balloon_Layout(const BalloonRect& anchor, int bodyWidth, int bodyHeight,
                             const BalloonRect& workArea);
