// Keeps the program's windows painting while a web-service request runs: the request goes on
// elsewhere and the GUI thread serves its events meanwhile. What the user clicks or types waits
// until the request has ended, so no second request starts inside the first.
#pragma once

// Called once at start-up, after the application object exists.
void PumpEventsWhileRequestsRun();
