// CExtSplitterWnd: one row of columns side by side. Every column but the last keeps its width
// when the window is resized (its ideal width, until the user drags it to another); the last
// takes what is left.
#pragma once

#include <QSplitter>
#include <vector>

class CExtSplitterWnd : public QSplitter {
    Q_OBJECT

  public:
    explicit CExtSplitterWnd(QWidget* parent = nullptr);

    // Adds a column at the right.
    void AddColumn(QWidget* pane);
    // The column's ideal and smallest width in pixels; a column is never narrower than its
    // content needs (a row of tabs) either.
    void SetColumnInfo(int column, int ideal, int minimum);
    // The smallest widths again, after the content changed (texts of another language).
    void UpdateMinimumWidths();
    int IdealWidth(int column) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<int> m_ideal;
    std::vector<int> m_minimum;
    // The widths the columns keep: the ideal ones, then what the user dragged them to.
    std::vector<int> m_kept;
};
