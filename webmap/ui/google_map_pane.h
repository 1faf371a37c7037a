// The web map as a pane of the main window: the map pane in its thin frame, made ready for the
// tab container that shows it.
#pragma once

#include "app/ui/frame_panes.h"
#include "webmap/ui/thin_frame.h"

class CGoogleMapView;
class CTabPageWnds;
class MapPhotoLibrary_A;

class CGoogleMapPane : public CThinFrame, public FramePane_A {
    Q_OBJECT

  public:
    // Makes the map pane as a child of parent, for a page of the container, with screen capture
    // and the photos given (null: none), and shows its start page. Null when the pane could not
    // be made.
    static CGoogleMapPane* Create(CTabPageWnds* container, QWidget* parent,
                                  MapPhotoLibrary_A* photos);

    QWidget* Widget() override { return this; }
    // A forced rewrite: the document asks for it after a project was opened or made, the
    // options after the map region, server or language changed.
    void WriteMapPage(bool newRegion = false) override;
    bool IsDrawing() const override;

    CGoogleMapView* View() const { return m_view; }

  private:
    explicit CGoogleMapPane(CGoogleMapView* view) : m_view(view) {}

    CGoogleMapView* m_view;
};
