// CExtSplitterWnd: one row of columns side by side. Every column but the last keeps its ideal
// width when the window is resized; the last takes what is left. The ideal widths apply when
// the splitter is first laid out; the user may drag the columns afterwards.
#pragma once

#include <QSplitter>
#include <vector>

class CExtSplitterWnd : public QSplitter {
    Q_OBJECT

  public:
    // columns panes side by side, each added with AddColumn in order.
    explicit CExtSplitterWnd(QWidget* parent = nullptr);

    void AddColumn(QWidget* pane);
    // The column's ideal and smallest width in pixels.
    void SetColumnInfo(int column, int ideal, int minimum);
    int IdealWidth(int column) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<int> m_ideal;
    bool m_laidOut = false;
};
