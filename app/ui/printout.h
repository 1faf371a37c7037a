// Printouts of the program's views on a printer (or a preview's pages): the start every printout
// shares, and the pages of a table as its view shows it.
#pragma once

class QPainter;
class QPrinter;
class QTableView;
class QWidget;

// Starts painting on the printer; false, once the user has been told, when it cannot be painted
// on.
bool BeginPrintout(QPainter& painter, QPrinter& printer, QWidget* owner);

// The table's rows in the order and with the columns its view shows, the header row at the top
// of every page, the columns in the proportions of the view's and fitted to the page's width;
// as many pages as the rows need.
void PrintTableView(QPrinter& printer, const QTableView& view);
