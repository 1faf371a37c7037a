// The area-map window until the area map has its own: it shows its map's picture (or a blank
// ground for the global map) scaled into its view and keeps the modes its commands toggle.
#pragma once

#include <QImage>
#include <QWidget>

#include "app/ui/area_map_wnd.h"

class CAreaMapStandIn : public QWidget, public AreaMapWnd_A {
    Q_OBJECT

  public:
    explicit CAreaMapStandIn(QWidget* parent);

    QWidget* Widget() override { return this; }
    void Reset() override;
    void SetMapObject(wivMap_C* map) override { m_map = map; }
    wivMap_C* GetMapObject() const override { return m_map; }
    bool LoadMapImage(const std::u16string& path) override;
    void CreateBlankImage() override;
    void FitToData() override {}
    void SetViewRect(const QRect* rect) override;
    void FitToWindow() override;
    void ZoomIn() override;
    void AfterViewChange() override { update(); }
    void UpdateStatus() override {}
    void ToggleAddPoiMode() override { m_addPoi = !m_addPoi; }
    void ToggleAreaZoom() override { m_areaZoom = !m_areaZoom; }
    bool HasImage() const override { return !m_image.isNull(); }
    bool IsAddPoiMode() const override { return m_addPoi; }
    bool IsAreaZoomMode() const override { return m_areaZoom; }

    const QImage& Image() const { return m_image; }
    double Scale() const { return m_scale; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect ViewRect() const;

    wivMap_C* m_map = nullptr;
    QImage m_image;
    QRect m_viewRect;
    double m_scale = 1.0;
    bool m_addPoi = false;
    bool m_areaZoom = false;
};
