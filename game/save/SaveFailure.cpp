/*
 * Turns a failed save into a reason for the player and a detail for the log: system errors are
 * sorted by error number, broken value rules get one fixed reason, and text() joins both into a
 * single line.
 */
#include "game/save/SaveFailure.h"

#include <cerrno>

namespace haulway {

SaveFailure SaveFailure::OfSystem(std::error_code code, std::string detail) {
    const char* reason = "THE FILE COULD NOT BE WRITTEN";
    // The cases below are errno numbers, which have no such meaning in another category, so a code
    // from elsewhere keeps the general reason. An empty error_code has the system category and
    // value 0, so it reaches the default case with the same result.
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        switch (code.value()) {
            case ENOSPC:
            case EDQUOT:
            case EFBIG:  // a file-size limit: no more room for this file
                reason = "NO SPACE LEFT ON THE DEVICE";
                break;
            case EACCES:
            case EPERM:
            case EROFS:
                reason = "THE DATA FOLDER IS NOT WRITABLE";
                break;
            case ENOTDIR:
                reason = "A FILE STANDS WHERE THE DATA FOLDER SHOULD BE";
                break;
            case ENOENT:
                reason = "THE DATA FOLDER IS MISSING";
                break;
            case EISDIR:
                reason = "A FOLDER STANDS WHERE THE SAVE FILE SHOULD BE";
                break;
            case EIO:
                reason = "THE DEVICE FAILED TO WRITE";
                break;
            default:
                break;
        }
    }
    return {reason, std::move(detail)};
}

SaveFailure SaveFailure::OfValue(std::string detail) {
    return {"A VALUE OF THE GAME CANNOT BE STORED", std::move(detail)};
}

std::string SaveFailure::text() const {
    return std::string(NotSaved) + ": " + reason + " (" + detail + ")";
}

}  // namespace haulway
