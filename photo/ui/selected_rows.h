// The rows of a report grid that the user selected, in row order whatever order they were
// picked in.
#pragma once

#include <vector>

class QAbstractItemView;

std::vector<int> SelectedRows(const QAbstractItemView& view);
