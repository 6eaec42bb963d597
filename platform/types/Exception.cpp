/*
 * Stores each error's text with its UTF-8 copy, so what() converts nothing.
 */
#include "platform/types/Exception.h"

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

Abort::Abort() : Exception(QStringLiteral("Operação cancelada")) {}
