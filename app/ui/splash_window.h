// CInitSplashScreenWnd: the picture shown, with an optional status line, while the tracker
// finishes its start-up. The user cannot close it; it goes when the object is destroyed, which
// the start-up does when it ends, also when it fails.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

class CInitSplashScreenWnd : public QWidget {
    Q_OBJECT

  public:
    // Shows the bitmap resource centred on the screen of the parent and paints it at once. A
    // bitmap that cannot be loaded leaves the window unshown; start-up goes on all the same.
    CInitSplashScreenWnd(QWidget* parent, uint32_t bitmapId);
    // Hides the window and lets the pending events run before it goes.
    ~CInitSplashScreenWnd() override;

    bool IsCreated() const { return !m_bitmap.isNull(); }
    // A null text counts as empty; a new text repaints a visible window at once.
    void SetText(const char16_t* text);
    const QString& Text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPixmap m_bitmap;
    QString m_text = QStringLiteral("Initializing ...");
};
