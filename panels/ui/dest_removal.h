// The removal of destinations from the destination pages: asked first, then done by the
// removeObject command, which deletes them with their records, announces each and records
// itself, so that a recorded session removes the same ones again.
#pragma once

#include <vector>

class DestEntry;
class QWidget;

// False when there was nothing to remove or the user said no.
bool RemoveDestinations(QWidget* owner, const std::vector<DestEntry*>& entries);
