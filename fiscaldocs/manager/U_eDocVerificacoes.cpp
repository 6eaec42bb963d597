// The shipping-list checks of the document manager: the billing date of the
// notes before send, resolve and cancel, and whether a shipping list's orders
// hold items that the reclassification webhook reports.
#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/manager/U_eDocSQL.h"
#include "foundation/ConsultaSQL.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

namespace U_eDoc {

namespace {

// Serves for parsing and for printing: validarDataFaturamentoRomaneio writes the exit date with it
// and verificarControleDataFaturamento reads it back. MM must stay in capitals, as Qt reads mm as
// minutes.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Shows the error and then throws, so the checks below need no return after a refusal.
[[noreturn]] void recusa(const QString &mensagem)
{
    Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
    throw Abort();
}

} // namespace

// Refuses unless the billing date is open for the company and the note leaves on that same day.
// With billing on day 10, an exit on day 9 or day 11 is refused and day 10 passes.
void TF_eDoc::verificarControleDataFaturamento(const QString &dataFaturamento, const QString &dataSaida, double empresa)
{
    const QDate faturamento = QDate::fromString(dataFaturamento, FormatoData);
    const Variant situacao = ValorSQL(SqlControleDataFaturamento, {{"data_faturamento", Variant(DateTime::fromQDate(faturamento))},
                                                                   {"codigo_empresa", Variant(empresa)}});
    // A null status becomes empty text and is refused like "P", as a date not yet opened.
    const QString s = situacao.isNull() ? QString() : situacao.toString().trimmed();
    if (s.isEmpty() || s == QStringLiteral("P"))
        recusa(QStringLiteral("Operação não permitida! A Data de Faturamento escolhida não foi aberta! "));
    if (s == QStringLiteral("F"))
        recusa(QStringLiteral("Operação não permitida! A Data de Faturamento escolhida está Fechada! "));
    const QDate saida = QDate::fromString(dataSaida, FormatoData);
    // An empty exit date parses to a null QDate, which sorts before any valid date, so a note
    // without one is refused here.
    if (saida < faturamento)
        recusa(QStringLiteral("Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida "
                              "na tela principal! (Data Saída Nota: ") +
               dataSaida + QStringLiteral(" Data de Faturamento: ") + dataFaturamento + QStringLiteral(")"));
    if (saida > faturamento)
        recusa(QStringLiteral("A Data Movimento ") + dataSaida + QStringLiteral(" maior que a Data do Faturamento ") +
               dataFaturamento);
}

// Checks the notes one by one and stops at the first refusal, because recusa throws out of the
// loop and leaves the cursor on that note. Does nothing unless the parameter is 1 and the list is
// open.
void TF_eDoc::validarDataFaturamentoRomaneio()
{
    if (vParametroDataFaturamento != 1 || !Q_Romaneio->Active())
        return;
    for (Q_Romaneio->First(); !Q_Romaneio->Eof(); Q_Romaneio->Next()) {
        // Text that is not a number converts to 0, so such a note is skipped like those with
        // another form of emission.
        if (Q_Romaneio->FieldByName(QStringLiteral("forma_emissao")).AsString().trimmed().toInt() != 1)
            continue;
        const Field &saida = Q_Romaneio->FieldByName(QStringLiteral("data_saida_entrada"));
        verificarControleDataFaturamento(vDataFaturamento,
                                         saida.IsNull() ? QString() : saida.AsDateTime().toQDate().toString(FormatoData),
                                         vCodigoEmpresa);
    }
}

// Only null or not null counts: a zero from the query would also mean yes.
bool RomaneioPossuiReclassificacao(double sequencial_romaneio)
{
    return !ValorSQL(SqlRomaneioReclassificacao, {{"sequencial_romaneio", Variant(sequencial_romaneio)}}).isNull();
}

bool TF_eDoc::romaneioPossuiReclassificacao(double sequencial_romaneio)
{
    return RomaneioPossuiReclassificacao(sequencial_romaneio);
}

} // namespace U_eDoc
