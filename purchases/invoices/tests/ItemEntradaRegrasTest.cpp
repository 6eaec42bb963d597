// The product item's rules without window: the checks before it is stored
// (ICMS ST by the CST's flag, remittance note, reduction CST, double DIFAL
// base), the discount decision, the CFOP's scope, the DIEF code, the
// quantity conversion, the batch checks and the split's close check.
#include "purchases/invoices/ItemEntradaRegras.h"
#include "purchases/invoices/ItemEntradaSQL.h"

#include <gtest/gtest.h>

using namespace ItemEntradaRegras;

namespace {

// Expected texts are decoded as UTF-8 because they carry accents and are compared character by
// character, down to a trailing blank such as the one that ends "Informe Base Calculo ICMS ST ".
QString S(const char *t) { return QString::fromUtf8(t); }

const char *const SemFormato =
    "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é Obrigatório Informar o Formato!";
const char *const SemBaseRetida = "Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no Momento da "
                                  "Entrada no Estabecimento, é Obrigatório Informar Base de Calculo, Aliquota e Valor!";
const char *const SemValorRetido =
    "Quando ICMS ST Sem Aproveitamento de Crédito for informado o Formato, é Obrigatório Informar o valor de ICMS ST!";

} // namespace

// The first value of IcmsStItem is the CST's credit flag. With 1, the base, rate and value are
// demanded in that order and the first gap decides message and focus. With 0, the checks on the
// format and the retained values take their place.
TEST(ItemEntradaRegras, IcmsStPeloIndicadorDaCst)
{
    struct Caso {
        const char *nome;
        IcmsStItem st;
        const char *mensagem; // nullptr: accepted
        FocoItem foco;
        // Expected ZeraBaseAliquota. It follows the credit flag and not the outcome: the rows with
        // flag 0 expect true whether the item is refused or accepted.
        bool zera;
    };
    // The first row lacks base, rate and value at once, so it pins the order: the base is
    // reported. A rate of 0 counts as missing, as a null base or value does. In the rows that go
    // further, the fifth value is the format and the last three are the retained base, rate and
    // value: format 2 is refused for its null base although rate 12 and value 5 are given.
    const Caso casos[] = {
        {"com crédito, sem base: a base antes da alíquota e do valor", {1, std::nullopt, 0, 0}, "Informe Base Calculo ICMS ST ",
         FocoItem::BaseIcmsSt, false},
        {"com crédito, sem alíquota", {1, 100, 0, 18}, "Informe Aliquota ICMS ST ", FocoItem::AliquotaIcmsSt, false},
        {"com crédito, sem valor", {1, 100, 18, std::nullopt}, "Informe Valor ICMS ST ", FocoItem::ValorIcmsSt, false},
        {"com crédito, completo", {1, 100, 18, 18}, nullptr, FocoItem::Nenhum, false},
        {"sem crédito, valor sem formato", {0, 100, 18, 18}, SemFormato, FocoItem::FormatoIcmsSt, true},
        {"sem crédito, valor 0 e formato 2 sem base retida", {0, 0, 0, 0, 2, std::nullopt, 12, 5}, SemBaseRetida,
         FocoItem::FormatoIcmsSt, true},
        {"sem crédito, formato 1 sem valor retido", {0, 0, 0, 0, 1, 0, 0, 0}, SemValorRetido, FocoItem::FormatoIcmsSt, true},
        {"sem crédito, formato 2 completo", {0, 0, 0, 10, 2, 100, 12, 5}, nullptr, FocoItem::Nenhum, true},
        {"sem crédito, nada informado", {0}, nullptr, FocoItem::Nenhum, true},
    };
    for (const Caso &c : casos) {
        const ResultadoIcmsSt r = VerificaIcmsSt(c.st);
        // Compared ahead of the branch on the message, since the flag is part of the result for
        // refused and accepted items alike.
        EXPECT_EQ(r.ZeraBaseAliquota, c.zera) << c.nome;
        if (!c.mensagem) {
            EXPECT_FALSE(r.Recusa) << c.nome;
            continue;
        }
        // Ends the test when no refusal came back, because the next two lines read through Recusa
        // and must not do so while it is empty.
        ASSERT_TRUE(r.Recusa) << c.nome;
        EXPECT_EQ(r.Recusa->Mensagem, S(c.mensagem)) << c.nome;
        EXPECT_EQ(r.Recusa->Foco, c.foco) << c.nome;
    }
}

// Three independent rules share one function and one result. The first four rows give only the
// category flag and the remittance, so they also show that the defaults of the remaining FatosItem
// members raise no refusal.
TEST(ItemEntradaRegras, RemessaReducaoEDifalDuplo)
{
    const char *const remessa = "Operação não permitida! A Categoria Nota Entrada está configurada para Realizar "
                                "apontamento de Retorno por Nota de Remessa, portanto, torna-se obrigatório o "
                                "preenchimento da Nota Remessa!";
    const char *const reducao = "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar "
                                "a Aliquota de Redução.";
    const char *const dupla = "Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna "
                              "referente ao Diferencial de Alíquota.";
    struct Caso {
        const char *nome;
        FatosItem f;
        const char *mensagem;
        FocoItem foco;
        // Expected LimpaNotaRemessa. With category flag 0 a typed 7001 is to be cleared, while a
        // null remittance leaves nothing to clear, so the later rows with {0, nullopt} expect
        // false.
        bool limpa;
    };
    // A remittance of 0 counts as not informed, like null. The last three rows vary one fact at a
    // time: form "D" with a differential of 6 needs the internal rate, but form "U", or "D" with a
    // differential of 0, accepts it as null.
    const Caso casos[] = {
        {"categoria com remessa, item sem nota", {1, std::nullopt}, remessa, FocoItem::NotaRemessa, false},
        {"categoria com remessa, nota 0", {1, 0}, remessa, FocoItem::NotaRemessa, false},
        {"categoria com remessa, nota informada", {1, 7001}, nullptr, FocoItem::Nenhum, false},
        {"categoria sem remessa limpa a nota digitada", {0, 7001}, nullptr, FocoItem::Nenhum, true},
        {"CST inexistente", {0, std::nullopt, S("999"), false}, "Código Situação Tributária ICMS inválido!",
         FocoItem::Nenhum, false},
        {"CST de redução sem alíquota de redução", {0, std::nullopt, S("020"), true, 1, 0}, reducao,
         FocoItem::ReducaoIcms, false},
        {"CST de redução com alíquota", {0, std::nullopt, S("020"), true, 1, 33.33}, nullptr, FocoItem::Nenhum, false},
        {"base dupla sem alíquota interna", {0, std::nullopt, S("000"), true, 0, 0, S("D"), 6, std::nullopt}, dupla,
         FocoItem::AliquotaInterna, false},
        {"base única sem alíquota interna", {0, std::nullopt, S("000"), true, 0, 0, S("U"), 6, std::nullopt}, nullptr,
         FocoItem::Nenhum, false},
        {"base dupla sem diferencial", {0, std::nullopt, S("000"), true, 0, 0, S("D"), 0, std::nullopt}, nullptr,
         FocoItem::Nenhum, false},
    };
    for (const Caso &c : casos) {
        const ResultadoItem r = VerificaRemessaReducaoDifal(c.f);
        EXPECT_EQ(r.LimpaNotaRemessa, c.limpa) << c.nome;
        if (!c.mensagem) {
            EXPECT_FALSE(r.Recusa) << c.nome;
            continue;
        }
        ASSERT_TRUE(r.Recusa) << c.nome;
        EXPECT_EQ(r.Recusa->Mensagem, S(c.mensagem)) << c.nome;
        EXPECT_EQ(r.Recusa->Foco, c.foco) << c.nome;
    }
}

TEST(ItemEntradaRegras, DescontoAlterado)
{
    // Equal amounts settle the matter first: the fourth argument is 1 here, yet no question is
    // asked.
    EXPECT_EQ(DecideDesconto(50, 50, 2, 1), AcaoDesconto::Nenhuma);
    // The amounts differ, so a plain comparison for equality would not be enough to get this
    // result.
    EXPECT_EQ(DecideDesconto(0, -1, 2, 0), AcaoDesconto::Nenhuma) << "both 0 or less";
    EXPECT_EQ(DecideDesconto(50, 0, 0, 0), AcaoDesconto::Nenhuma) << "no item with the flag";
    EXPECT_EQ(DecideDesconto(50, 0, 2, 0), AcaoDesconto::Rateia);
    // A fourth argument of 1 turns the spreading into a question to the user; with 0, as in the
    // line above, the discount is spread at once.
    EXPECT_EQ(DecideDesconto(0, 50, 2, 1), AcaoDesconto::Pergunta);
}

// The scope of the CFOP against the states: the company's and the
// counterpart's ('EX' abroad); a freight invoice takes any.
TEST(ItemEntradaRegras, EscopoDaCfop)
{
    const QString dentro = S("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!");
    // This text has a blank before the exclamation mark and the other two have none; the
    // comparison is exact, so the difference must stay.
    const QString exterior = S("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
    const QString fora = S("Não pode utilizar esta CFOP, pois não é Fora do Estado!");
    struct Caso {
        bool frete;
        const char *ufEmpresa, *ufCliFor, *escopo;
        std::optional<QString> recusa;
        ListaCfop lista;
    };
    // 'EX' is decided ahead of the comparison of states: SP against EX gives the export/import
    // list, although the two also differ. The list depends on the freight flag and the states
    // alone, so it stays the same in rows whose scope is refused.
    const Caso casos[] = {
        {false, "SP", "SP", "DE", std::nullopt, ListaCfop::DentroDoEstado},
        {false, "SP", "SP", "FE", dentro, ListaCfop::DentroDoEstado},
        {false, "SP", "SP", "EI", dentro, ListaCfop::DentroDoEstado},
        {false, "SP", "MG", "FE", std::nullopt, ListaCfop::ForaDoEstado},
        {false, "SP", "MG", "DE", fora, ListaCfop::ForaDoEstado},
        {false, "SP", "EX", "EI", std::nullopt, ListaCfop::ExportacaoImportacao},
        {false, "SP", "EX", "FE", exterior, ListaCfop::ExportacaoImportacao},
        {false, "SP", "EX", "DE", exterior, ListaCfop::ExportacaoImportacao},
        {true, "SP", "SP", "FE", std::nullopt, ListaCfop::Todas},
        {true, "SP", "EX", "DE", std::nullopt, ListaCfop::Todas},
    };
    for (const Caso &c : casos) {
        // The flag goes in through its own arg() call because the overload with several arguments
        // takes only strings.
        const QString rotulo = QStringLiteral("%1 %2 %3 %4").arg(c.frete).arg(S(c.ufEmpresa), S(c.ufCliFor), S(c.escopo));
        EXPECT_EQ(RecusaEscopoCfop(c.frete, S(c.ufEmpresa), S(c.ufCliFor), S(c.escopo)), c.recusa) << rotulo.toStdString();
        EXPECT_EQ(EscopoDaPesquisaCfop(c.frete, S(c.ufEmpresa), S(c.ufCliFor)), c.lista) << rotulo.toStdString();
    }
    // The customer-return window's wording: "este CFOP", but not for export/import.
    const auto este = [](bool frete, const char *e, const char *f, const char *escopo) {
        // The other calls leave out the article and get "esta", so a change of that default would
        // break the table above and not these lines.
        return RecusaEscopoCfop(frete, S(e), S(f), S(escopo), ArtigoCfop::Este);
    };
    EXPECT_EQ(este(false, "SP", "SP", "FE"), S("Não pode utilizar este CFOP, pois não é de Dentro do Estado!"));
    EXPECT_EQ(este(false, "SP", "MG", "DE"), S("Não pode utilizar este CFOP, pois não é Fora do Estado!"));
    EXPECT_EQ(este(false, "SP", "EX", "FE"), exterior);
    EXPECT_EQ(este(true, "SP", "SP", "FE"), std::nullopt);
}

TEST(ItemEntradaRegras, OperacaoDiefDaCfop)
{
    EXPECT_EQ(OperacaoStDief(0, 0, 11, 10), 10) << "no ST, no retained ST: the code without ST";
    // A negative amount counts as no ST, the same as 0.
    EXPECT_EQ(OperacaoStDief(-1, 0, 11, 10), 10);
    EXPECT_EQ(OperacaoStDief(5, 0, 11, 10), 11);
    EXPECT_EQ(OperacaoStDief(0, 3, 11, 10), 11);
    // A missing code without ST is handed on as null; the code with ST, 11, is no substitute for
    // it.
    EXPECT_EQ(OperacaoStDief(0, 0, 11, std::nullopt), std::nullopt);
}

// The purchase quantity converts only when, rounded to 4 places, it is not
// what the window was shown with.
TEST(ItemEntradaRegras, ConversaoSoQuandoAQuantidadeArredondadaMuda)
{
    EXPECT_EQ(ConverteQuantidade(100, 100, 0.06), std::nullopt);
    EXPECT_EQ(ConverteQuantidade(100.00004, 100, 0.06), std::nullopt) << "the same to 4 places";
    // 0 differs from the 100 shown at the opening, but an empty purchase quantity must not
    // overwrite the stock quantity with 0.
    EXPECT_EQ(ConverteQuantidade(0, 100, 0.06), std::nullopt);
    ASSERT_TRUE(ConverteQuantidade(150, 100, 0.06));
    // 150 × 0.06 = 9. The comparison tolerates the last binary digits because 0.06 has no exact
    // double.
    EXPECT_DOUBLE_EQ(*ConverteQuantidade(150, 100, 0.06), 9);
    // Rounds to 100.0001, which differs from 100.0000. The typed number has no exact binary form,
    // so a rounding that trusts the raw double could fall to the wrong side.
    ASSERT_TRUE(ConverteQuantidade(100.00005, 100, 1)) << "a half of the fifth place rounds up";
    // Only type "S" is shown to accept a stock quantity of 0; an empty type gets no such
    // exception.
    EXPECT_TRUE(QuantidadeEstoqueAceita(0, S("S")));
    EXPECT_FALSE(QuantidadeEstoqueAceita(0, S("M")));
    EXPECT_FALSE(QuantidadeEstoqueAceita(-1, QString()));
}

TEST(ItemEntradaRegras, Lotes)
{
    // The accepted combination; each line below changes one argument of it, so each refusal has a
    // single cause.
    EXPECT_TRUE(UsaLotes(S("S"), 0, S("F")));
    EXPECT_FALSE(UsaLotes(S("N"), 0, S("F")));
    EXPECT_FALSE(UsaLotes(S("S"), 1, S("F"))) << "a transfer";
    EXPECT_FALSE(UsaLotes(S("S"), 0, S("C")));
    EXPECT_FALSE(UsaLotes(S("S"), 0, S("R")));

    // The clock is passed in, which keeps the table valid on whatever day the tests run. At 9:30
    // on the 18th, a batch that expires on the 18th is already refused and the 19th is accepted.
    const QDateTime agora(QDate(2026, 12, 18), QTime(9, 30));
    const QDate amanha(2026, 12, 19);
    struct Caso {
        const char *nome;
        Lote lote;
        const char *mensagem;
        // Expected grid column of the faulty value, with -1 when the fault belongs to no column,
        // as for the missing item. Accepted rows leave the loop before it is compared.
        int coluna;
    };
    // Each refused row breaks a single field, so the table doesn't fix which message wins when
    // several are wrong. Column 5 serves both a null expiry date and one that is not later than
    // today.
    const Caso casos[] = {
        {"sem quantidade", {0, amanha, S("L1"), 1}, "Quantidade do Lote não pode ser zero! ", 4},
        {"sem validade", {5, std::nullopt, S("L1"), 1}, "Data de Validade não pode ser nula! ", 5},
        {"sem número", {5, amanha, QString(), 1}, "Número do Lote não pode ser nulo! ", 6},
        {"vence hoje", {5, QDate(2026, 12, 18), S("L1"), 1}, "Data de Validade tem que ser maior que a Data Atual !", 5},
        {"venceu ontem", {5, QDate(2026, 12, 17), S("L1"), 1}, "Data de Validade tem que ser maior que a Data Atual !", 5},
        {"sem item", {5, amanha, S("L1"), std::nullopt}, "Sequencial Item Entrada não pode ser nulo !", -1},
        {"completo", {5, amanha, S("L1"), 1}, nullptr, -1},
    };
    for (const Caso &c : casos) {
        const std::optional<RecusaLote> r = VerificaLote(c.lote, agora);
        if (!c.mensagem) {
            EXPECT_FALSE(r) << c.nome;
            continue;
        }
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->Mensagem, S(c.mensagem)) << c.nome;
        EXPECT_EQ(r->Coluna, c.coluna) << c.nome;
    }
}

// The split is compared as texts of two decimals: a difference below half a
// cent passes; a split without lines shows 0,00.
TEST(ItemEntradaRegras, FechamentoDoRateioEmTextosDeDuasCasas)
{
    // Both sides become "1.200,00" as text, so the 0.004 is not seen; 1199.996 in the next line
    // rounds up to the same text.
    EXPECT_EQ(DivergenciaRateioItem(1200.004, 1200, 1200), std::nullopt);
    EXPECT_EQ(DivergenciaRateioItem(1199.996, 1200, 1200), std::nullopt);
    EXPECT_EQ(DivergenciaRateioItem(0, 1200, 1200),
              S("O total do rateio custo ( 0,00 ) não confere com o \r\nvalor da nota ( 1.200,00 ) !"));
    EXPECT_EQ(DivergenciaRateioItem(1199.99, 1200, 1200),
              S("O total do rateio custo ( 1.199,99 ) não confere com o \r\nvalor da nota ( 1.200,00 ) !"));
    // Even 0 against 0 diverges, because the texts "0,00" and "" are compared and not the numbers.
    EXPECT_EQ(DivergenciaRateioItem(0, 0, 0), S("O total do rateio custo ( 0,00 ) não confere com o \r\nvalor da nota (  ) !"))
        << "an item total of 0 leaves the expected text empty";
    // The expected value: the item's share of the invoice discount only when
    // the invoice has a discount and products or services; then freight and
    // expenses.
    EXPECT_DOUBLE_EQ(ValorEsperadoRateio(1200, 48, 100, 1250, 10, 5), 1167);
    // With the discount in force the line above gives 1200 - 48 + 10 + 5 = 1167. Here the invoice
    // discount is 0, so the share of 48 is ignored: 1200 + 10 + 5 = 1215.
    EXPECT_DOUBLE_EQ(ValorEsperadoRateio(1200, 48, 0, 1250, 10, 5), 1215);
    // The discount of 100 is there but products and services total 0, so the 48 is ignored again.
    EXPECT_DOUBLE_EQ(ValorEsperadoRateio(1200, 48, 100, 0, 0, 0), 1200);
}

// On a returned invoice (origin 'R') a batch keeps all but its expiry date;
// otherwise the modify writes the batch's six fields. The insert is the same.
TEST(ItemEntradaRegras, LoteDeNotaDevolvidaSoMudaAValidade)
{
    const ComandosRegistro r = ComandosDaTabela(ItemEntradaSQL::TabelaLote(true));
    // The whole statement is compared, line breaks included, to prove that no second column is
    // set. The key is matched through its OLD_ parameter.
    EXPECT_EQ(r.Altera, S("UPDATE /*PRG# 6775*/ KAVRO_MAT.LOTE_VALIDADE\n   SET DATA_VALIDADE = :DATA_VALIDADE\n"
                          " WHERE ID_LOTE_VALIDADE = :OLD_ID_LOTE_VALIDADE"));
    const ComandosRegistro todos = ComandosDaTabela(ItemEntradaSQL::TabelaLote(false));
    for (const char *c : {"SEQUENCIAL_PRODUTO = ", "QUANTIDADE = ", "DATA_VALIDADE = ", "NUMERO_LOTE_FABRICA = ",
                          "DOCUMENTO = ", "REFERENCIA = "})
        EXPECT_TRUE(todos.Altera.contains(S(c))) << c;
    // A batch is tied to its item by the insert, as the last check shows, and a later modify must
    // not move it to another item.
    EXPECT_FALSE(todos.Altera.contains(S("SEQUENCIAL_ITEM_ENTRADA =")));
    EXPECT_EQ(r.Insere, todos.Insere);
    EXPECT_TRUE(r.Insere.contains(S(":SEQUENCIAL_ITEM_ENTRADA")));
}
