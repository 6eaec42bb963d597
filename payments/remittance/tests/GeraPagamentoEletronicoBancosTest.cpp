// The CNAB 240 layouts of Banco do Brasil, Bradesco, Real, Santander and HSBC
// over the demo database: each demo batch written as its hand-laid file, and
// every validation finding of each layout.

#include "RemessaBancoTeste.h"

#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"

namespace teste_remessa {

// Each row gives the test's name, the layout, the batch key, the expected file and the reader for
// it. Brasil and BradescoCNAB240 share the Febraban reader, while the other three have their own.
// The layout is passed as a function address, so registering the table does not call it. The name
// becomes part of the test's name, where gtest takes only letters, digits and underscores and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(Bancos, LotesDemo,
                         ::testing::Values(LoteDemo{"Brasil", &LeiauteBrasil, "2101", "brasil_lote_2101.REM",
                                                    leitor::Banco::Febraban},
                                           LoteDemo{"BradescoCNAB240", &LeiauteBradescoCNAB240, "2201",
                                                    "bradesco_lote_2201.REM", leitor::Banco::Febraban},
                                           LoteDemo{"Real", &LeiauteReal, "2301", "real_lote_2301.REM",
                                                    leitor::Banco::Real},
                                           LoteDemo{"Santander", &LeiauteSantander, "2401",
                                                    "santander_lote_2401.TXT", leitor::Banco::Santander},
                                           LoteDemo{"HSBC", &LeiauteHSBC, "2501", "hsbc_lote_2501.REM",
                                                    leitor::Banco::HSBC}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Each expected entry is a title number, a colon and the message. A title with several findings
// has one entry for each, as 6126 with three and 6224 with two. All five batches hold a settled
// title, an invalid or empty modality and an invalid service type; the CPF and CNPJ findings occur
// only for Real, Santander and HSBC. Of those documents, the CPF ends in 00 where 123456789 calls
// for 09, and the CNPJ is one digit repeated. A new finding in a layout needs a title in its batch
// and an entry here.
INSTANTIATE_TEST_SUITE_P(
    Bancos, Achados,
    ::testing::Values(LoteComAchados{
        "Brasil", &LeiauteBrasil, "2102",
        {
            u"6021: Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"_qs,
            u"6022: Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"_qs,
            u"6023: Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"_qs,
            u"6024: Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"_qs,
            u"6025: Título já está liquidado!"_qs,
            u"6026: Modalidade de pagamento inválida ou não preenchida!"_qs,
            u"6027: Modalidade de pagamento 41 não é aceita neste leiaute!"_qs,
            u"6028: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
        }},
        LoteComAchados{
            "BradescoCNAB240", &LeiauteBradescoCNAB240, "2202",
            {
                u"6121: Código banco fornecedor incorreto!"_qs,
                u"6122: Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"6123: Verifique a Agencia e dígito da Agência!"_qs,
                u"6124: Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"6125: Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"6126: O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"6126: O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"6126: A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs,
                u"6127: Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_qs,
                u"6128: A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs,
                u"6128: O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"6129: Título já está liquidado!"_qs,
                u"6130: Modalidade de pagamento inválida ou não preenchida!"_qs,
                u"6131: Modalidade de pagamento 99 não é aceita neste leiaute!"_qs,
                u"6132: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
            }},
        LoteComAchados{"Real", &LeiauteReal, "2302",
                       {
                           u"6221: Título já está liquidado!"_qs,
                           u"6222: CPF 123.456.789-00 está inválido!"_qs,
                           u"6223: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                           u"6224: Modalidade/Lançamento de pagamento inválida ou não preenchida!"_qs,
                           u"6224: Modalidade de pagamento inválida ou não preenchida!"_qs,
                           u"6225: Modalidade de pagamento 19 não é aceita neste leiaute!"_qs,
                           u"6226: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
                       }},
        LoteComAchados{"Santander", &LeiauteSantander, "2402",
                       {
                           u"6321: Título já está liquidado!"_qs,
                           u"6322: CPF 123.456.789-00 está inválido!"_qs,
                           u"6323: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                           u"6324: Modalidade/Lançamento de pagamento inválida ou não preenchida!"_qs,
                           u"6324: Modalidade de pagamento inválida ou não preenchida!"_qs,
                           u"6325: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
                           u"6326: \"Pagamento\" obriga que seja informado a linha digitável do boleto!"_qs,
                           u"6326: Modalidade de pagamento 13 não é aceita neste leiaute!"_qs,
                           u"6327: Modalidade de pagamento 41 não é aceita neste leiaute!"_qs,
                       }},
        LoteComAchados{
            "HSBC", &LeiauteHSBC, "2502",
            {
                u"6421: Título já está liquidado!"_qs,
                u"6422: CPF 123.456.789-00 está inválido!"_qs,
                u"6423: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                u"6424: Modalidade de pagamento inválida ou não preenchida!"_qs,
                u"6425: Código banco fornecedor incorreto!"_qs,
                u"6426: Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"6427: Verifique a Agencia e dígito da Agência!"_qs,
                u"6428: Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"6429: O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!"_qs,
                u"6429: O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"6430: A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs,
                u"6431: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
            }}),
    [](const auto &info) { return std::string(info.param.nome); });

// A record that cannot be written (a DARF Simples without the accumulated
// gross revenue its percentage is taken of) is reported; no file is left and
// the batch stays unsent.
struct ErroGravacao {
    // Becomes the suffix of the test's name, so it must be unique in the table.
    const char *nome;
    // Kept as a pointer and called in the test body to get the layout.
    const LeiauteRemessa &(*leiaute)();
    // Serves both the sending and the closing query, so the two look at the same batch.
    const char *lote;
    const char *modalidade; // the DARF Simples item's modality row
};

// The shared fixture already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ErrosGravacao : public GeraPagamentoEletronicoTest, public ::testing::WithParamInterface<ErroGravacao>
{
};

TEST_P(ErrosGravacao, AreReportedAndTheBatchIsNotSent)
{
    const ErroGravacao &c = GetParam();
    // Must run before the sending, which reads the row. The zero takes away the base of the
    // percentage, but it is no validation finding: the run gets as far as writing the record and
    // returns a result, where a finding would have ended it with Abort.
    testsupport::execAdmin(std::string("UPDATE kavro_fin.titulo_pagar_modalidade SET valor_receita_bruta_acumulada = 0"
                                       " WHERE id_titulo_pagar_modalidade = ") + c.modalidade);
    const ResultadoRemessa r = envia(c.leiaute(), QString::fromLatin1(c.lote));
    EXPECT_FALSE(r.enviado);
    // An assertion that stops the test, because the next lines read the first failure.
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas[0].contains(u"DARF Simples sem a receita bruta acumulada"_qs)) << r.falhas[0].toStdString();
    // The user gets exactly one message, through informa, with the same text as the returned
    // failure.
    EXPECT_EQ(tela.mensagens, QStringList{u"informa: "_qs + r.falhas[0]});
    // The hidden filter matters because the run's temporary file has a name starting with a dot
    // and would otherwise be missed.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // State and file name are joined to test both at once. COALESCE turns a null name into an
    // empty text, as joining with null would give null. A lone A therefore means not sent and
    // without a name; a sent batch would give E followed by its file name.
    EXPECT_EQ(valor(u"SELECT situacao || COALESCE(nome_arquivo, '') FROM kavro_fin.pagamento_eletronico"
                    u" WHERE sequencial_pagamento = "_qs + QString::fromLatin1(c.lote)),
              u"A"_qs);
}

// The modality row must belong to the batch beside it, or the zeroed revenue would not touch the
// item being written. HSBC has no row in this table.
INSTANTIATE_TEST_SUITE_P(Bancos, ErrosGravacao,
                         ::testing::Values(ErroGravacao{"Brasil", &LeiauteBrasil, "2101", "6011"},
                                           ErroGravacao{"BradescoCNAB240", &LeiauteBradescoCNAB240, "2201", "6112"},
                                           ErroGravacao{"Real", &LeiauteReal, "2301", "6209"},
                                           ErroGravacao{"Santander", &LeiauteSantander, "2401", "6308"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Banco Real empties the findings log before it validates: here it leaves
// the rows of other runs (another user's, another layout's) where they are,
// and they neither cancel nor join this run's findings.
TEST_F(GeraPagamentoEletronicoTest, RealLeavesTheFindingsOfOtherRunsAndIsNotCancelledByThem)
{
    // The Itaú batch is cancelled by its findings, and these stay in the log as the rows of
    // another run.
    EXPECT_THROW(envia(LeiauteItau(), u"1002"_qs), Abort);
    const QStringList anteriores = achados();
    // Without earlier rows the comparisons below would hold even if the log were emptied.
    ASSERT_FALSE(anteriores.isEmpty());
    // A fresh recorder drops the messages and report of the Itaú run, so the later checks see only
    // the Real runs.
    tela = TelaGravada();

    // This batch has no findings of its own, so being sent shows that the Itaú rows, still in the
    // log, do not count against it.
    const ResultadoRemessa r = envia(LeiauteReal(), u"2301"_qs);
    EXPECT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString();
    // Equality covers both directions: the run removed no earlier row and added none.
    EXPECT_EQ(achados(), anteriores);

    EXPECT_THROW(envia(LeiauteReal(), u"2302"_qs), Abort);
    // Seven is the number of entries listed above for batch 2302, title 6224 counting twice; Itaú
    // rows in the report would raise it.
    EXPECT_EQ(int(tela.log.size()), 7);
    // This run does add rows, so only the leading part, as long as the earlier list, is compared.
    // That relies on achados() giving older rows first.
    EXPECT_EQ(achados().mid(0, anteriores.size()), anteriores);
}

} // namespace teste_remessa
