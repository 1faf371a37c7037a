// Tells the user, through a message box, when the desktop's secret service could not keep a
// password or access token that the options were given.
#pragma once

void InstallSecretNotice();
