#ifndef BUGTROVEINTERFACE_H
#define BUGTROVEINTERFACE_H

#include "gravik_export.h"

#include <QStringList>

// Files a defect report in the Bugtrove tracker by running its command-line tool "trovetool",
// once per step, directly with an argument list (never through a shell). The texts are C strings
// owned by the object, in the local 8-bit encoding.
class GRAVIK_EXPORT BugtroveInterface
{
public:
    BugtroveInterface(const char* spare1, const char* database, const char* user, const char* password,
                      const char* submitOptions, const char* spare2);
    virtual ~BugtroveInterface();
    BugtroveInterface(const BugtroveInterface&) = delete;
    BugtroveInterface& operator=(const BugtroveInterface&) = delete;

    // Checks the login: >= 0 open, -1 refused, -3 installation problem.
    virtual short establishConnection();
    // Opens a new defect form; drops any pending form and attachments.
    virtual short createForm();
    virtual short setHeadLine(const char* text);
    virtual short setDescription(const char* text);
    virtual short addFileAttachment(const char* file, const char* description);
    // Submits the open form, attaches its files and shows the new record; closes the form.
    virtual short showBugtroveDefectWindow(short flag);

    char* getTroveMessage() const { return _message; }
    char* getErrorMessage() const { return _error; }
    // Hands the record of the commands run (password masked) to the caller, who releases it
    // with delete[]; null when there is none.
    char* getCmdLine();
    short activatedCmdLine() const { return _cmdLine ? 1 : 0; }
    const char* recordId() const { return _recordId; }

    // The login used when the constructor gets none.
    static void setDefaultLogin(const QString& user, const QString& password);

private:
    struct Command
    {
        QStringList args;
        int passwordIndex = -1;
    };

    void releaseMessages();
    void setMessage(const QString& text);
    void setError(const QString& text);
    void setError(const QByteArray& text);
    QStringList loginPart() const;
    Command loginCheckCommand() const;
    Command attachmentCommand() const;
    Command showRecordCommand() const;
    void recordCommand(const Command& command, bool replace);
    short addOption(const char* option, const char* text, const char* messageSource, const char* comment,
                    const char* errorSource);

    char* _user = nullptr;
    char* _password = nullptr;
    char* _database = nullptr;
    char* _spare1 = nullptr;
    char* _spare2 = nullptr;
    char* _submitOptions = nullptr;
    char* _message = nullptr;
    char* _error = nullptr;
    char* _cmdLine = nullptr;
    char* _recordId = nullptr;
    Command* _submit = nullptr;
    QStringList* _attachments = nullptr;
};

// Runs the tool (program name first) and collects its standard output and standard error.
// Each non-empty stream is handed back as a new string (release with delete[]). Returns the
// tool's exit status (127 when it cannot be run, 128 + n when signal n ended it), or -1 when the
// process plumbing failed.
GRAVIK_EXPORT int execute_trovetool(const QStringList& arguments, char** output, char** errors);
// Writes text, a colon and the text of errno to standard error; returns -1.
GRAVIK_EXPORT int trove_perror(const char* text);

#endif
