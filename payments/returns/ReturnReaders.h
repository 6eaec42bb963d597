#pragma once

#include "payments/returns/ReturnContext.h"

#include <span>

// The payment return readers, one per export. Each reads the return file named
// in the host's window into its result dataset and sets its caption,
// TipoConfirmacao and "Processa Retorno" button; none writes to the database.
// A refused file ends with the silent Abort; any other failure propagates.
void ProcessarRetornoCNAB240(ReturnContext &context);
void ProcessarRetornoBrasil(ReturnContext &context);
void ProcessarRetornoBradescoCNAB240(ReturnContext &context);
void ProcessarRetornoREAL(ReturnContext &context);
void ProcessarRetornoItau(ReturnContext &context);
void ProcessarRetornoSantander(ReturnContext &context);
void ProcessarRetornoHSBC(ReturnContext &context);
void ProcessarRetornoBradesco(ReturnContext &context);
void ProcessarRetornoUnibanco(ReturnContext &context);
void ProcessarRetornoSafra(ReturnContext &context);

// The statements a reader's look-ups run: the comment tag after the first
// keyword, and whether the item look-up selects the payable title too.
struct ReturnStatements {
    const char *tag;
    bool itemSelectsTitle;
};

// The registry of return readers: export name to reader.
struct ReturnReaderEntry {
    const char *exportName;
    const char *readerName;
    void (*read)(ReturnContext &);
    ReturnStatements statements;
};

std::span<const ReturnReaderEntry> ReturnReaderRegistry();
const ReturnReaderEntry *FindReturnReader(const QString &exportName);
