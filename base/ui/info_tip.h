// CXInfoTip: a balloon that shows a text (and an icon) with its pointer on a screen point. It
// appears half a second after Show and hides itself as soon as the cursor leaves that point.
#pragma once

#include <QHash>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>

class CXInfoTip : public QWidget {
    Q_OBJECT

  public:
    struct TipToolInfo {
        QString text;
        QPixmap icon;
    };

    CXInfoTip();
    ~CXInfoTip() override;

    // Makes the balloon a popup owned by the parent.
    bool Create(QWidget* parent);
    // Points at point (screen coordinates), or at the cursor when none is given; the balloon
    // appears after the show delay, replacing a pending or shown one.
    void Show(const QString& text, const QPoint* point = nullptr);
    // A null pixmap removes the icon.
    void SetIcon(const QPixmap& icon);

    // Registered windows get their own text and icon when mouse messages are relayed to the tip.
    void AddTool(QWidget* window, const QString& text, const QPixmap& icon = QPixmap());
    void RemoveTool(QWidget* window);
    void RelayEvent(QEvent* event);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    enum { kShowTimer = 100, kWatchTimer = 101 };

    void i_StartTimer(int which, int ms);
    void i_KillTimer();
    void i_HideTip();
    // The balloon's outline for the current text and icon; sets m_width and m_height.
    QPainterPath i_Balloon();

    int m_delay = 500;
    QPoint m_point;
    QString m_text;
    int m_timerId = 0;  // Qt's id of the running timer, 0 when none
    int m_timerKind = 0;
    QPixmap m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    QHash<QWidget*, TipToolInfo> m_tools;
    int m_width = 0;
    int m_height = 0;
};
