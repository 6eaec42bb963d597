#pragma once

// The contract between the ERP host and the product's libraries
// (libvaltrino.so, libvaltrino_2.so).
//
// Sequence. The host:
//   1. creates its QApplication (before it loads any library; every window of a
//      library lives on that application's UI thread, and a modal window runs
//      its own event loop there);
//   2. loads the library with dlopen;
//   3. writes its connection parameters into KAVRO.KAVRO_SESSION, one row per
//      parameter named "*BDE*" + the parameter's name (SERVER NAME, USER NAME,
//      PASSWORD, DEFAULT COMPANY, LANGUAGE), in its own database session, and
//      calls DBSync with its open libpq connection;
//   4. calls exported operations by name, any number of times;
//   5. calls LibExit, then dlclose.
//
// DBSync adopts the host's PGconn: the library works in the host's database
// session (its role, settings and current company) and never closes the
// connection; the host keeps it open while the library is loaded. DBSync may be
// called again (also with another connection).
//
// Failures: an exception raised inside an export, the silent Abort included,
// reaches the host's call site as a C++ exception (Exception, Abort from
// platform/types/Exception.h; host and libraries are built by the same
// compiler and share the C++ runtime). Exceptions that escape an event handler
// of a library window are shown by the library's error window and do not reach
// the host.
//
// The host objects that the file exports read (payment window and carrier,
// return window, boleto dataset and matrix printer, invoicing window) are
// abstract interfaces declared below, implemented by the host.

struct pg_conn; // libpq's PGconn

extern "C" {

// DBSync: argument 1 and 3 are ignored; argument 2 is the host's open connection.
using DBSyncProc = void (*)(void *, pg_conn *, void *);
// LibExit: frees the shared windows and the data module before the unload.
using LibExitProc = void (*)();
// Window exports: argument 1 is ignored; argument 2 is the modal flag.
using WindowExportProc = void (*)(void *, bool);

} // extern "C"

// Names of the exports every library has.
inline constexpr const char *EXPORT_DBSYNC = "DBSync";
inline constexpr const char *EXPORT_LIBEXIT = "LibExit";
