#ifndef QZFILEDIALOGMODE_H
#define QZFILEDIALOGMODE_H

// What a path chooser's file dialog selects. The values are the ones stored in property
// descriptions and passed by callers; DirectoryOnly is a directory dialog that lists
// directories only.
enum class QZFileDialogMode : int {
    AnyFile = 0,
    ExistingFile = 1,
    Directory = 2,
    ExistingFiles = 3,
    DirectoryOnly = 4
};

inline bool qzIsDirectoryMode(QZFileDialogMode mode)
{
    return mode == QZFileDialogMode::Directory || mode == QZFileDialogMode::DirectoryOnly;
}

inline bool qzIsFileMode(QZFileDialogMode mode)
{
    return mode == QZFileDialogMode::AnyFile || mode == QZFileDialogMode::ExistingFile
        || mode == QZFileDialogMode::ExistingFiles;
}

#endif
