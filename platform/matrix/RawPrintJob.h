#pragma once

#include <QByteArray>
#include <QString>

// Where the bytes of a matrix printer go: a CUPS queue that takes raw jobs,
// or a folder where each job is written as a file of its own. Both are named
// by deployment settings of whoever owns the printer; nothing is assumed.
struct MatrixDestination {
    enum class Kind { None, Queue, Folder };
    Kind kind = Kind::None;
    QString name; // queue name, or folder path

    static MatrixDestination queue(const QString &name) { return {Kind::Queue, name}; }
    static MatrixDestination folder(const QString &path) { return {Kind::Folder, path}; }
    bool isSet() const { return kind != Kind::None && !name.trimmed().isEmpty(); }
    // "fila de impressão X" / "pasta Y", for messages.
    QString describe() const;
};

// A job accepted by its destination.
struct RawJobResult {
    QString jobId; // the queue's request id ("fila-12"); empty for a folder
    QString path;  // the file written (folder), empty for a queue
};

// Sends the bytes as one raw job:
//   queue   lp -d QUEUE -o raw -t TITLE -- FILE, started with an argument list
//           (no shell), FILE a private temporary copy; the job counts as
//           accepted only when lp exits with status 0.
//   folder  a new file "<title>-<date and time>-<n>.prn" in the folder,
//           written whole or not at all, never replacing a file there (n is
//           the first number free).
// A refusal is an Exception with the printer's or the system's reason; an
// unset destination too. Nothing is sent twice.
RawJobResult SendRawJob(const MatrixDestination &destination, const QByteArray &bytes, const QString &title);
