// CPhotoPropGridWnd: the photo list's grid of the camera data of the photo on display: name,
// shot time, make and model, flash, focal length, exposure time, aperture, ISO and bias.
#pragma once

#include "photo/ui/prop_grid_wnd.h"

class CPhoto;

class CPhotoPropGridWnd : public PropGridWnd {
    Q_OBJECT

  public:
    explicit CPhotoPropGridWnd(QWidget* parent = nullptr);

    // The captions with empty values.
    void Reset();
    // The photo's values; null leaves the captions with empty values.
    void ShowPhoto(const CPhoto* photo);
};
