/*
 * Clears the numbers and pointers of a new record, which would otherwise hold indeterminate
 * values; the strings start empty by themselves.
 */
#include "base/x_message_box_params.h"

XMessageBoxParams::XMessageBoxParams()
    : helpContext(0),
      countdown(0),
      disabledTime(0),
      x(0),
      y(0),
      options(0),
      stringsModule(nullptr),
      iconModule(nullptr),
      iconId(0),
      customButtonsId(0),
      reportCaptionId(0),
      keyText(nullptr),
      keyNumber(0),
      reportData(0),
      reportFunction(nullptr),
      useOwnCaptions(0) {}
