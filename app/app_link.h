// The application as the command layer sees it: what the exit command needs of it. The
// application object implements it and announces itself at start-up.
#pragma once

class AppLink_A {
  public:
    virtual ~AppLink_A();
    // Runs the program's exit steps (once, however often it is called) and answers the
    // program's exit code.
    virtual int ShutDown() = 0;
};

// Null withdraws the application.
void SetAppLink(AppLink_A* app);
AppLink_A* GetAppLink();
