// The tracker's commands: the handler of every command id of the main window (its menus, its
// tool bar, its keys and the area map's on-map buttons) with the rule that enables it, plugged
// in here and nowhere else. Each handler opens the dialog concerned or calls a named command of
// a command object, which records itself. The ids are named in app/resource_ids.h; Exit alone
// is the main window's own (it closes the window).
//
// The handlers are grouped by menu: this file's frame_commands.cpp holds the File exports, the
// Photo/Media, Track, View and Tools menus, the bar toggles and the tool bar's time-zone
// controls; shell_commands.cpp the project file commands, the options, the icon manager, the
// Help menu and the area map's buttons; logger_commands.cpp the logger's items of the File menu.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class CMainFrame;
class CMorrowvaneApp;

// The main window's one-shot timer that adds the photos of the folder chosen for a read of the
// device log, once the read is done.
inline constexpr char kReadLogPhotoTimerName[] = "readLogPhotoTimer";

// Plugs every handler and its enable rule into the application's main window, and connects the
// window's time-zone box and daylight-saving box.
void AddFrameCommands(CMorrowvaneApp& app);

// The groups of commands, each in its file.
void AddShellCommands(CMorrowvaneApp& app);
void AddLoggerCommands(CMainFrame& frame);

// The handler under every id, enabled while the rule holds (always, without a rule).
void AddFrameCommand(CMainFrame& frame, std::initializer_list<int> ids,
                     std::function<void()> handler, std::function<bool()> enabled);
// A project is open.
bool ProjectActive();
// A project is open and holds photos or media.
bool ProjectHasPhotos();

// The planner program the command starts: the installation's stored path of it, else the
// program of the same name in the folder beside the tracker's own.
QString PlannerProgramPath(int commandId);
