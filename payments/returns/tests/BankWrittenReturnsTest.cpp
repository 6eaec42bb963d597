#include "FakeReturnWindow.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The payments these fixtures name: items 160, 161, 1601 and 1611 pay the
// titles 5160, 5161, 6601 and 6611 by the modality of the item + 6000.
class ItemLookups : public ReturnLookupsByKey
{
public:
    QStringList calls;

    std::optional<ReturnMatch> item(const QString &sequencial) override
    {
        calls << sequencial;
        const qint64 n = sequencial.toLongLong();
        if (!std::set<qint64>{160, 161, 1601, 1611}.contains(n))
            return std::nullopt;
        return ReturnMatch{n + 5000, n + 6000, std::nullopt};
    }
    std::optional<ReturnMatch> transfer(const QString &) override { return std::nullopt; }
    std::optional<ReturnMatch> trackingCode(const QString &) override { return std::nullopt; }
};

// A row as the case table writes it: payment number, matched title,
// situation, due date, payment date, AGENDAMENTO.
QString summary(const ReturnRow &row)
{
    return QStringList{row.NUMERO_PAGAMENTO.text(), row.NUMERO_TITULO.text(), row.SITUACAO.text(),
                       DateText(row.DATA_VENCIMENTO), DateText(row.DATA_PAGAMENTO), NumberText(row.AGENDAMENTO)}
        .join(u'|');
}

struct BankCase {
    const char *name;
    void (*reader)(ReturnContext &);
    const char *fixture;
    QStringList rows;    // summary() of each row, in order
    QStringList says;    // what the message tells (error, dialog or finding); none: no message
    bool refusedWhole;   // the reading stops: no row, the button disabled
    bool nothingToProcess = false; // read, but "Processa Retorno" left disabled
};

// Return files as banks write them, written by hand from the layout tables.
const BankCase Cases[] = {
    // A scheduled item dated 01/01/0001 carries no payment date: the row is
    // left open, as one with a zero date (its due date stays); the paid item
    // beside it is paid.
    {"CaixaSchedulingDatedYear1", ProcessarRetornoCNAB240, "caixa_agendamento_data_ano1.ret",
     {"00000000000000000160|5160||28/12/2026||", "00000000000000001601|6601|OK|21/12/2026|21/12/2026|0"}, {}, false},
    // "000160" + blanks + "1": the rejection is posted on item 160, not 1601,
    // and the row's finding tells the digit left out.
    {"CaixaItemNumberFollowedByADigit", ProcessarRetornoCNAB240, "caixa_numero_seguido_de_digito.ret",
     {"000160|5160|REJEITADO|21/12/2026||0", "00000000000000001601|6601|OK|21/12/2026|21/12/2026|0"},
     {"Linha 3: as posições 74 a 93 trazem \"000160             1\"; o número do pagamento é 000160",
      "os algarismos 1 depois dos brancos"},
     false},
    // The file header's "AH" occurrences: the bank refused the file whole.
    {"CaixaFileRefused", ProcessarRetornoCNAB240, "caixa_arquivo_recusado.ret", {},
     {"O banco recusou o arquivo de retorno",
      "Ocorrências do header de arquivo (posições 231 a 240): AH - Número sequencial do registro no lote inválido.",
      "Nenhum pagamento do arquivo foi lido"},
     true},
    // Lote 1 refused by its header ("HL", "TA"), lote 3 by its trailer
    // ("HA"): only lote 2 is read, and the bank's codes are told.
    {"BradescoLotesRefused", ProcessarRetornoBradescoCNAB240, "bradesco_lotes_recusados.ret",
     {"1601|6601|OK|21/12/2026|21/12/2026|0"},
     {"Lote 0001 (linhas 2 a 5) recusado pelo banco (header do lote: HL - Versão de layout inválida; TA - Lote não "
      "aceito - totais do lote com diferença). Nenhum pagamento do lote foi lido.",
      "Lote 0003 (linhas 9 a 11) recusado pelo banco (trailer do lote: HA - Lote não aceito).",
      "O banco recusou lotes deste arquivo de retorno"},
     false},
    // The file's only lote refused ("HL", "TA"): the clerk is told, and with
    // no row left "Processa Retorno" stays disabled.
    {"BradescoOnlyLoteRefused", ProcessarRetornoBradescoCNAB240, "bradesco_lote_unico_recusado.ret", {},
     {"Lote 0001 (linhas 2 a 5) recusado pelo banco (header do lote: HL - Versão de layout inválida; TA - Lote não "
      "aceito - totais do lote com diferença). Nenhum pagamento do lote foi lido.",
      "O banco recusou lotes deste arquivo de retorno"},
     false, true},
    // Banco do Brasil's file header over a lote of Caixa (104): the file is
    // refused whole at the first record of the other bank.
    {"BrasilHeaderOverCaixaLote", ProcessarRetornoBrasil, "brasil_com_lote_da_caixa.ret", {},
     {"Linha 2: o registro é do banco 104 (posições 1 a 3), mas o header de arquivo é do banco 001",
      "Nenhum pagamento foi lido"},
     true},
    {"FebrabanHeaderOverAnotherBanksLote", ProcessarRetornoCNAB240, "brasil_com_lote_da_caixa.ret", {},
     {"Linha 2: o registro é do banco 104 (posições 1 a 3), mas o header de arquivo é do banco 001"}, true},
    // "BD" with zeros at 155-162: a scheduling the bank confirmed without a
    // payment date is left open (no situation, no AGENDAMENTO); "161" +
    // blanks + "9" is item 161.
    {"BradescoSchedulingWithoutPaymentDate", ProcessarRetornoBradescoCNAB240, "bradesco_agendamento.ret",
     {"160|5160||28/12/2026||", "161|5161|OK|21/12/2026|21/12/2026|0"},
     {"Linha 4: as posições 74 a 93 trazem \"161                9\"; o número do pagamento é 161"},
     false},
};

class BankWrittenReturn : public ::testing::TestWithParam<BankCase>
{
};

TEST_P(BankWrittenReturn, RowsClassificationMatchedItemAndMessage)
{
    const BankCase &c = GetParam();
    FakeReturnWindow window;
    ItemLookups lookups;
    window.file = testData(QString::fromLatin1(c.fixture));
    QStringList messages;
    ScopedModalHook hook([&messages](ModalRequest &request) {
        messages << request.text;
        return ModalResult::OK;
    });
    ReturnContext context{window, lookups};
    bool stopped = false;
    try {
        c.reader(context);
    } catch (const Exception &e) {
        stopped = true;
        messages << e.message();
    }
    messages << window.avisos;

    QStringList rows;
    for (const ReturnRow &row : window.rows)
        rows << summary(row);
    EXPECT_EQ(rows.join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
    EXPECT_EQ(stopped, c.refusedWhole);
    EXPECT_EQ(window.processa, std::optional<bool>(!c.refusedWhole && !c.nothingToProcess));
    if (c.refusedWhole) {
        EXPECT_TRUE(lookups.calls.isEmpty());
    }
    const QString told = messages.join(u'\n');
    if (c.says.isEmpty()) {
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    }
    for (const QString &part : c.says)
        EXPECT_TRUE(told.contains(part)) << "missing \"" << part.toStdString() << "\" in:\n" << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Banks, BankWrittenReturn, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
