#pragma once

// The rules of a bank (KAVRO_FIN.BANCO) and of its child rows, without
// windows: the defaults of a new bank, what a post stores, the homologation
// lock, the one default bar-code type of a bank and the historics a
// statement mapping row may take. The bank windows call them from their
// datasets' events; the boleto issuing reads the boleto numbering through
// TipoNumeracaoBoleto.

#include "platform/db/DataSet.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QString>

// A refused input or post: the message, the kind of its box, the caption
// (empty: the usual one) and the column whose editor takes the focus.
class RecusaBanco : public Exception
{
public:
    RecusaBanco(const QString &mensagem, MsgDlgType tipo, const QString &titulo = QString(),
                const QString &campo = QString())
        : Exception(mensagem), Tipo(tipo), Titulo(titulo), Campo(campo)
    {
    }
    MsgDlgType Tipo;
    QString Titulo;
    QString Campo;
};

// --- The bank ---------------------------------------------------------------------------------

// Fills a bank row just inserted: not a correspondent, boleto numbering 'B',
// document number 'T', every cheque line and column 0 (but the due date's,
// which stay empty), two cheque quantities and the page size 0, a four-digit
// year, "BOM PARA ", layout "CNAB 240" and first remittance number 1.
void PadroesNovoBanco(DataSet &B);

// Before a bank is posted: a first remittance number below 1, or none, is 1.
void AntesGravarBanco(DataSet &B);

// Where the running boleto number is kept: 'B' the bank, 'C' the account; a
// bank without the setting keeps it itself.
QString TipoNumeracaoBoleto(const QString &valor);

// The ISPB code takes digits only (and backspace), at most 8.
constexpr int TamanhoMaximoISPB = 8;
bool TeclaAceitaISPB(QChar tecla);

// A bank counts as homologated when a boleto homologation exists for an
// account of one of its agencies, or for an account whose correspondent
// account is one of them: its code, name and correspondent flag are locked.
bool BancoHomologado(const Variant &codigoBanco);

// --- Bar-code types ---------------------------------------------------------------------------

// A bar-code type just inserted: key from KAVRO_FIN.SQ_TIPO_CODBAR, the bank,
// not the default.
void PadroesNovoTipoCodBar(DataSet &T, const Variant &codigoBanco);

// Before a bar-code type is posted, with the editor's "Padrão" box: a bank
// has one default type at most (RecusaBanco otherwise); a checked box makes
// this type the default.
void AntesGravarTipoCodBar(DataSet &T, bool padraoMarcado);

// --- Statement mapping ------------------------------------------------------------------------

// A mapping row just inserted: key from the sequence, the bank, "Atualiza
// Extrato" 1 and the exact-text search.
void PadroesNovoHistoricoExtrato(DataSet &H, const Variant &codigoBanco);

// Before a mapping row is posted: its statement text is required.
void AntesGravarHistoricoExtrato(DataSet &H);

// The description of the historic typed in the credit ('C') or debit ('D')
// edit; refuses (RecusaBanco) a code that names no historic or one whose
// species is of the other direction. An empty code gives an empty text.
QString HistoricoExtrato(const QString &codigo, char tipo);
