#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"
#include "fiscaldocs/nfe/ConsultasNFe.h"

#include "platform/types/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClienteEdoc;

// The TX2 text of an NF-e, written from the tag queries of the note
// (TX2NFeSQL.h) by the gateway's field writer: the header, the referenced
// documents, the invoice and its instalments, the foreign-trade fields, the
// contributor remark, the parties allowed to fetch the XML, the items (with
// their import declarations, export fields, indirect-export parts and fuel
// origins), the payment parts and the e-mail lines.

// What the manager window gives the builder.
struct ContextoTX2NFe {
    // impressora_edoc: the user's preferred gateway printer when it is to be
    // used, else empty (the window decides it from its preference row and its
    // printer list).
    QString impressoraEdoc;
    // The text of the status group's environment label, as shown; may be empty.
    QString ambiente;
    // The window's gateway client: the red log line of the payment-code gate
    // and the status request when `ambiente` is empty. Null: no log line, and
    // an empty environment counts as "P".
    ClienteEdoc *cliente = nullptr;
    // Puts the note back into editing when the payment-code gate stops it
    // (the window passes its setarSituacaoNFeDigitacao). Empty: the builder
    // sets situation 'D' itself, in the caller's transaction or on its own.
    std::function<void(int idNota)> setarSituacaoNFeDigitacao;
};

// Builds the TX2 block of `nota.id_nota`: `nota.NFe` becomes "INCLUIR" ...
// "SALVAR" (a batch adds "NumLote=" and "Formato=tx2" before it),
// `nota.chave_acesso` is set from ID_A03 and the block is stored in the
// note's arquivo_tx2. Raises the product's texts: a blank key, an inbound
// note whose category cannot be reversed, a natural-person issuer outside
// series 920-969. The payment-code gate (16 to 19 before their date) writes
// its red line, sets the note back to 'D' and throws Abort.
void montarTX2NFe(TNFe &nota, const ContextoTX2NFe &contexto);

// The pieces of the text, each appending to `nota.NFe` (montarTX2NFe calls
// them in this order after the header and the items).
void adicionarAutXMLTX2NFe(TNFe &nota);
void adicionarPagamentosTX2NFe(TNFe &nota, const ContextoTX2NFe &contexto);
void adicionarExportacaoItemTX2NFe(QStringList &linhas, int idItemNota);
void adicionarDetExportTX2NFe(QStringList &linhas, int idItemNota);
void adicionarOrigemCombustivelTX2NFe(QStringList &linhas, int idItemNota);

// The natural-person series rule: with `pessoaFisica`, a series below 920
// or above 969 raises "Atenção! Série <series> não permitida para emitente
// Pessoa Física. ...".
void validarSeriePessoaFisica(const QString &serie, bool pessoaFisica);

// hashCSRT_ZD09: Base64 (RFC 4648, padded) of the SHA-1 of the CSRT's bytes
// followed by the access key.
QString hashCSRT(const QString &csrt, const QString &chave);
// The same with the company's CSRT, read only through
// kavro_nfe.csrt_resp_tecnico (it never leaves this function); empty when the
// company has none or the key is empty. The caller asks only when the
// company's envia_hash_resp_tecnico is 1.
QString hashCSRTDaEmpresa(int empresa, const QString &chave);

// Whether a payment code is one of 16 to 19 and `hoje` is before the date
// from which they are valid.
bool CodigoPagamentoAntesDaVigencia(const QString &codigo, const DateTime &hoje, const DateTime &vigencia);
// The red line of the payment-code gate.
QString TextoCodigoPagamentoNaoVigente(const DateTime &vigencia, const QString &ambiente);

// The intermediary flag the payment parts take from the header's
// "indIntermed_B25c" line (name in any case): "1" when its value is the
// whole number 1, "0" otherwise or without the line. A value that is not a
// whole number raises the conversion error.
QString FlagIntermediador(const QStringList &linhas);
