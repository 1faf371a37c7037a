// The commands on the project's photos and media files: add them from a folder or from a list
// of files, remove one, bind photos to a placemark and unbind them, write positions into the
// photo files, and shift shot times. The photo library does the work (photo_library_link.h);
// the commands record themselves, show progress, announce the change on the program bus and
// bring the photo or media list to the front. Photos are named by their file paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cmd_listener_key.h"
#include "app/cmd_object.h"
#include "app/photo_library_link.h"

struct wivObject_C;

// Which photos a time shift moves.
enum PhotoShiftRule : int32_t {
    kShiftAllPhotos = 0,
    kShiftSelectedPhotos = 1,
    kShiftPhotosOfCamera = 2,
};

class photoCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static photoCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Every file of the folder and its sub-folders, with progress and Cancel.
    cmdResult_S* AddPhotoFromFolder(const std::u16string& folder);
    // Status 0 for an empty list.
    cmdResult_S* AddPhotoFromFiles(const std::vector<std::u16string>& files);
    // Status 0 when the library has no photo of the path.
    cmdResult_S* RemovePhoto(const std::u16string& photo);
    // Adds the files and binds them to the placemark; status 0 without a placemark or files.
    cmdResult_S* AttachPhoto(wivObject_C* placemark, const std::vector<std::u16string>& files,
                             bool fireEvents);
    // Unbinds the photos; status 0 for an empty list.
    cmdResult_S* DetachPhoto(const std::vector<std::u16string>& photos, bool fireEvents);
    // Writes every photo's bound position into its file, with progress and Cancel.
    cmdResult_S* PhotoGeoTag();
    // Moves the shot times of the photos the rule chooses (camera only for
    // kShiftPhotosOfCamera) and binds the photos again. Status 2, with nothing recorded or
    // shifted, for a period with a negative field or too long for a file time.
    cmdResult_S* ShiftPhotoTime(int32_t rule, const std::u16string& camera,
                                const PhotoTimeShift_S& shift);

  private:
    // Sorts and binds what was added, announces it and shows the list that grew.
    void FinishAdding(PhotoLibraryLink_A& library, int32_t photosBefore, int32_t mediaBefore);

    cmdListenerKey_C m_listener;
};
