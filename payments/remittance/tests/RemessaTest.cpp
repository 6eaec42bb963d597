// The remittance rules without the database: the due-date factor, the
// adjustment rules, the documents, the file check, and the run's handling of
// a record that cannot be written and of a file that fails its check.

#include "LeitorCnab240.h"
#include "RemessaTeste.h"

#include "payments/remittance/AjusteTitulo.h"
#include "payments/remittance/LeiauteRemessa.h"
#include "payments/remittance/CodigoBarrasRemessa.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"
#include "payments/remittance/U_VerificaArquivoRemessa.h"
#include "foundation/ValidaDocumento.h"
#include "platform/types/Exception.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A slip without face value gets its bar code built from the due date: the
// factor counts days from 07/10/1997 up to 9999 on 21/02/2025 and restarts at
// 1000 the day after (keeping four digits of the count would give 0000).
struct FatorCaso {
    const char *nome;
    const char *vencimento;
    const char *codigo;
};

class CodigoBarrasSemValor : public ::testing::TestWithParam<FatorCaso>
{
};

TEST_P(CodigoBarrasSemValor, TakesTheFactorWithItsRestartAndAFreshCheckDigit)
{
    const FatorCaso &c = GetParam();
    const RegistroDados item{{u"CODIGO_BANCO_FORNECEDOR"_qs, u"237"_qs},
                             {u"VALOR_DOCUMENTO"_qs, u"0"_qs},
                             {u"VALOR_BRUTO"_qs, u"640.00"_qs},
                             {u"DATA_VENCIMENTO_ORIGINAL"_qs, QString::fromLatin1(c.vencimento)},
                             {u"CAMPO_LIVRE"_qs, u"0945678901234567890000120"_qs}};
    EXPECT_EQ(Cnab240::CodigoBarras(item, true), QString::fromLatin1(c.codigo));
}

// Expected codes laid by hand: 237 9 DV factor 0000064000 free field, DV by
// the modulo-11 weights 2-9 from the right.
INSTANTIATE_TEST_SUITE_P(Datas, CodigoBarrasSemValor,
                         ::testing::Values(FatorCaso{"Ultimo9999", "2025-02-21", "23799999900000640000945678901234567890000120"},
                                           FatorCaso{"Reinicio1000", "2025-02-22", "23794100000000640000945678901234567890000120"},
                                           FatorCaso{"Demo1674", "2026-12-28", "23791167400000640000945678901234567890000120"}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(CodigoBarras, SlipWithFaceValueKeepsItsParts)
{
    const RegistroDados item{{u"CODIGO_BANCO_FORNECEDOR"_qs, u"341"_qs}, {u"DIGITO_CODIGO_BARRA"_qs, u"2"_qs},
                             {u"FATOR_VENCIMENTO"_qs, u"1664"_qs},         {u"VALOR_DOCUMENTO"_qs, u"100.00"_qs},
                             {u"VALOR_BRUTO"_qs, u"95.00"_qs},             {u"CAMPO_LIVRE"_qs, u"1570012345678091234500000"_qs}};
    EXPECT_EQ(Cnab240::CodigoBarras(item, true), u"34192166400000100001570012345678091234500000"_qs);
}

// The records a layout writes for a batch of one item, paid on 21/12/2026
// and written on 17/12/2026.
QStringList EscreveItem(const LeiauteRemessa &leiaute, const RegistroDados &item)
{
    const RegistroDados pagamento{{u"DATA_PAGAMENTO"_qs, u"2026-12-21"_qs}, {u"NUMERO_PAGAMENTO"_qs, u"5"_qs}};
    const RegistroDados parametro{{u"CODIGO_BANCO"_qs, u"104"_qs}, {u"TIPO_INSCRICAO_EMPRESA"_qs, u"02"_qs},
                                  {u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_qs, u"089"_qs},
                                  {u"DENSIDADE_GRAVACAO_PAGFOR"_qs, u"01600"_qs}};
    FonteItensMemoria itens({item});
    QStringList linhas;
    ContadoresRemessa contadores;
    leiaute.escreve({pagamento, parametro, itens, DateTime::fromDateTime(2026, 12, 17, 10, 30, 0)},
                    [&](const QString &linha) { linhas << linha; }, contadores);
    return linhas;
}

// A slip whose free field came short from its bar code keeps every part of the
// bar code in its place, the missing character left blank at the end (the bank
// refuses that one slip); the code is never shifted to the right with a zero
// in front, which would name another bank. The layouts that rebuild the code
// from its parts get the short free field; Santander (segments J and O) and
// Safra, which write the code as read, get the same code read one character
// short.
struct BarraCurtaCaso {
    const char *nome;
    const LeiauteRemessa &(*leiaute)();
    const char16_t *modalidade = u"31";
    int linha = 2;             // the item's record: after the file and lote headers
    int posicao = 18;          // first position of the bar code
    const char16_t *segmento = u"J";
    int largura = 240;
};

class CodigoBarrasCurto : public ::testing::TestWithParam<BarraCurtaCaso>
{
};

TEST_P(CodigoBarrasCurto, KeepsItsPartsInPlace)
{
    const BarraCurtaCaso &caso = GetParam();
    const QStringList linhas = EscreveItem(caso.leiaute(), {{u"TIPO"_qs, u"D"_qs},
                                           {u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, u"7"_qs},
                                           {u"MODALIDADE_PAGAMENTO"_qs, QString::fromUtf16(caso.modalidade)},
                                           {u"FINALIDADE_DOC"_qs, u"20"_qs},
                                           {u"CODIGO_BANCO_FORNECEDOR"_qs, u"237"_qs},
                                           {u"DIGITO_CODIGO_BARRA"_qs, u"1"_qs},
                                           {u"FATOR_VENCIMENTO"_qs, u"1667"_qs},
                                           {u"CODIGO_INDICE"_qs, u"9"_qs},
                                           {u"VALOR_DOCUMENTO"_qs, u"1000.00"_qs},
                                           {u"VALOR_BRUTO"_qs, u"1000.00"_qs},
                                           {u"CAMPO_LIVRE"_qs, u"091234567890123456700123"_qs},
                                           {u"CODIGO_BARRA_BOLETO"_qs, u"2379116670000100000091234567890123456700123"_qs},
                                           {u"DATA_VENCIMENTO_ORIGINAL"_qs, u"2026-12-21"_qs},
                                           {u"DATA_VENCIMENTO_SEM_FORMATO"_qs, u"2026-12-21"_qs}});
    ASSERT_GT(linhas.size(), caso.linha);
    const QString &registro = linhas[caso.linha];
    // The 44 positions: bank, currency, check digit, factor, face value, the
    // 24 characters of the free field and a blank.
    if (caso.segmento) {
        EXPECT_EQ(registro.mid(13, 1), QString::fromUtf16(caso.segmento));
    }
    EXPECT_EQ(registro.mid(caso.posicao - 1, 44),
              u"237" u"9" u"1" u"1667" u"0000100000" u"091234567890123456700123" u" "_qs);
    EXPECT_EQ(registro.size(), caso.largura);
}

INSTANTIATE_TEST_SUITE_P(Leiautes, CodigoBarrasCurto,
                         ::testing::Values(BarraCurtaCaso{"Febraban", &LeiauteCNAB240},
                                           BarraCurtaCaso{"Itau", &LeiauteItau},
                                           BarraCurtaCaso{"Real", &LeiauteReal},
                                           BarraCurtaCaso{"Brasil", &LeiauteBrasil},
                                           BarraCurtaCaso{"BradescoCNAB240", &LeiauteBradescoCNAB240},
                                           BarraCurtaCaso{"HSBC", &LeiauteHSBC},
                                           BarraCurtaCaso{"Santander", &LeiauteSantander},
                                           BarraCurtaCaso{"SantanderSegmentoO", &LeiauteSantander, u"11", 2, 18, u"O"},
                                           BarraCurtaCaso{"Safra", &LeiauteSafra, u"COB", 1, 304, nullptr, 400}),
                         [](const auto &info) { return std::string(info.param.nome); });

// HSBC writes a payee's registration as it writes the company's: the last 14
// of the document's 15 digits, so a document kept in its 15-digit form (a
// leading zero) keeps all its digits in segment B.
TEST(SegmentoBHSBC, PayeeRegistrationIsTheLast14OfItsFifteenDigits)
{
    const QStringList linhas = EscreveItem(LeiauteHSBC(), {{u"TIPO"_qs, u"D"_qs},
                                           {u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, u"7"_qs},
                                           {u"MODALIDADE_PAGAMENTO"_qs, u"01"_qs},
                                           {u"FINALIDADE_DOC"_qs, u"20"_qs},
                                           {u"CODIGO_BANCO_FORNECEDOR"_qs, u"341"_qs},
                                           {u"VALOR_BRUTO"_qs, u"100.00"_qs},
                                           {u"TIPO_PESSOA_FAVORECIDO"_qs, u"J"_qs},
                                           {u"CNPJ_FAVORECIDO"_qs, u"044555666000181"_qs},
                                           {u"ENDERECO_FORNECEDOR"_qs, u"Avenida Brasil, 250"_qs},
                                           {u"BAIRRO_FORNECEDOR"_qs, u"Centro"_qs},
                                           {u"CIDADE_FORNECEDOR"_qs, u"Campinas"_qs},
                                           {u"CEP_FORNECEDOR"_qs, u"13010-050"_qs},
                                           {u"UF_FORNECEDOR"_qs, u"SP"_qs}});
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[3], u"399" u"0001" u"3" u"00001" u"B" u"   " u"2" u"44555666000181"
                         u"AVENIDA BRASIL, 250           " u"                    " u"CENTRO         "
                         u"CAMPINAS            " u"13010" u"050" u"SP"_qs
                             + QString(113, u' '));
}

// --- adjustment rules ---

RegistroDados Titulo(std::initializer_list<std::pair<QString, QString>> valores)
{
    RegistroDados item{{u"TIPO"_qs, u"D"_qs}, {u"VALOR_BRUTO"_qs, u"500.00"_qs},
                       {u"DATA_VENCIMENTO_ORIGINAL"_qs, u"2026-12-21"_qs}};
    for (const auto &[coluna, valor] : valores)
        item.set(coluna, valor);
    return item;
}

const DateTime Pagamento = DateTime::fromDate(2026, 12, 21);

struct AjusteCaso {
    const char *nome;
    RegistroDados item;
    DateTime hoje;
    char regra;
    const char *encargos, *descontos, *nominal;
};

class Ajuste : public ::testing::TestWithParam<AjusteCaso>
{
};

TEST_P(Ajuste, GivesChargesDiscountsAndNominalValue)
{
    const AjusteCaso &c = GetParam();
    const AjusteTitulo a = c.regra == 'A' ? AjusteRegraA(c.item, Pagamento, c.hoje, true)
                                          : AjusteRegraB(c.item, Pagamento, c.hoje);
    EXPECT_EQ(a.encargos.toString(), QString::fromLatin1(c.encargos));
    EXPECT_EQ(a.descontos.toString(), QString::fromLatin1(c.descontos));
    EXPECT_EQ(a.valorNominal.toString(), QString::fromLatin1(c.nominal));
}

const DateTime Dia17 = DateTime::fromDate(2026, 12, 17);
const DateTime Dia23 = DateTime::fromDate(2026, 12, 23);

INSTANTIATE_TEST_SUITE_P(
    Casos, Ajuste,
    ::testing::Values(
        AjusteCaso{"LateWithFineAndRebate",
                   Titulo({{u"VALOR_BRUTO"_qs, u"100"_qs}, {u"DIAS_ATRASO"_qs, u"3"_qs}, {u"MULTA"_qs, u"10"_qs},
                           {u"ABATIMENTO"_qs, u"5"_qs}}),
                   Dia17, 'A', "10", "5", "95"},
        AjusteCaso{"PercentDiscount",
                   Titulo({{u"DESCONTO"_qs, u"2"_qs}, {u"TIPO_DESCONTO"_qs, u"P"_qs}, {u"DATA_DESCONTO1"_qs, u"2026-12-21"_qs}}),
                   Dia17, 'A', "0", "10", "510"},
        AjusteCaso{"FixedAndDailyDiscountWithoutRebate",
                   Titulo({{u"DESCONTO"_qs, u"7"_qs}, {u"DATA_DESCONTO1"_qs, u"2026-12-22"_qs},
                           {u"DESCONTO_DIARIO"_qs, u"1.5"_qs}}),
                   Dia17, 'A', "0", "13", "513"},
        AjusteCaso{"DailyDiscountWithRebateNeverNegativeAfterTheDueDate",
                   Titulo({{u"ABATIMENTO"_qs, u"5"_qs}, {u"DESCONTO_DIARIO"_qs, u"1.5"_qs}}), Dia23, 'A', "0", "5",
                   "505"},
        AjusteCaso{"TransferHasNone",
                   RegistroDados{{u"TIPO"_qs, u"T"_qs}, {u"VALOR_BRUTO"_qs, u"40"_qs}, {u"MULTA"_qs, u"3"_qs}}, Dia17,
                   'A', "0", "0", "40"},
        AjusteCaso{"RuleBAddsEveryCharge",
                   Titulo({{u"DESPESAS"_qs, u"1"_qs}, {u"TAXA_BOLETO"_qs, u"2"_qs}, {u"VALOR_MORA"_qs, u"3"_qs},
                           {u"MULTA"_qs, u"4"_qs}, {u"ABATIMENTO"_qs, u"5"_qs}, {u"DESCONTO_DIARIO"_qs, u"1"_qs}}),
                   Dia17, 'B', "10", "9", "499"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(DescontoDiario, IsNeverNegative)
{
    EXPECT_EQ(DescontoDiario(Currency::fromString(u"2"_qs), DateTime::fromDate(2026, 12, 21), Dia23), Currency());
    EXPECT_EQ(DescontoDiario(Currency::fromString(u"2"_qs), DateTime::fromDate(2026, 12, 21), Dia17).toString(), u"8"_qs);
}

TEST(Documentos, CpfAndCnpjCheckDigits)
{
    EXPECT_TRUE(CpfValido(u"123.456.789-09"_qs));
    EXPECT_FALSE(CpfValido(u"123.456.789-00"_qs));
    EXPECT_FALSE(CpfValido(u"111.111.111-11"_qs));
    EXPECT_TRUE(CnpjValido(u"11.222.333/0001-81"_qs));
    EXPECT_FALSE(CnpjValido(u"11.222.333/0001-82"_qs));
    EXPECT_FALSE(CnpjValido(u"11.111.111/1111-11"_qs));
}

// --- file check ---

class VerificaArquivo : public ::testing::Test
{
protected:
    QString grava(const QList<QByteArray> &linhas)
    {
        const QString caminho = pasta.filePath(u"PG171200.REM"_qs);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
        return caminho;
    }
    static QByteArray linha(const QByteArray &inicio, int tamanho = 240)
    {
        return inicio + QByteArray(tamanho - inicio.size(), ' ');
    }
    QTemporaryDir pasta;
};

TEST_F(VerificaArquivo, ShortLineIsReportedAndTheLaterPassesStillRun)
{
    ContadoresRemessa c;
    c.QtdeRegistrosGerados = 5;
    c.QtdeRegistrosControle = 4;
    c.QtdeDetalhes = 1;
    c.ValorTotalGerado = Currency::fromString(u"10"_qs);
    const QString arquivo = grava({linha("34100000"), linha("34100011"), linha("34100013"), linha("34100015"),
                                   linha("34199999", 239)});
    EXPECT_EQ(VerificaArquivoRemessa(arquivo, 341, u"CNAB 240"_qs, c),
              (QStringList{u"Arquivo com erro na linha 5 (Tamanho inválido).\rTente gerá-lo novamente!"_qs,
                           u"O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!"_qs}));
}

TEST_F(VerificaArquivo, ItauHeaderTrailerAndCounts)
{
    ContadoresRemessa c;
    c.QtdeRegistrosGerados = 4;
    c.QtdeRegistrosControle = 3;
    c.QtdeDetalhes = 2;
    EXPECT_EQ(VerificaArquivoRemessa(grava({linha("34100001"), linha("34100011")}), 341, u"CNAB 240"_qs, c),
              QStringList{u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_qs});
    EXPECT_EQ(VerificaArquivoRemessa(grava({linha("34100000"), linha("34100011"), linha("34100013"), linha("34100015")}),
                                     341, u"CNAB 240"_qs, c),
              (QStringList{u"Problemas com o registro Trailler(linha 4)! Tente gerá-lo novamente!"_qs,
                           u"A quantidade de títulos que deveriam ser enviados ao banco,\rnão confere com a quantidade gerada!"_qs}));
}

TEST_F(VerificaArquivo, OtherBanksAreCheckedForLengthAndTotalOnly)
{
    ContadoresRemessa c;
    c.ValorTotalGerado = Currency::fromString(u"10.004"_qs);
    c.ValorTotalPagamento = Currency::fromString(u"10"_qs);
    EXPECT_EQ(VerificaArquivoRemessa(grava({linha("03300000"), linha("xyz")}), 33, u"CNAB 240"_qs, c), QStringList());
}

// A utility or tax bill's check digits: the bar code's general digit and the
// digitable line's four field digits, modulo 10 (third digit 6 or 7) or 11.
TEST(DigitosArrecadacao, AWrongDigitIsAFindingAndARightOneIsNot)
{
    const struct {
        const char *coluna;
        const char *codigo;
        QStringList achados;
    } casos[] = {
        {"CODIGO_BARRA_BOLETO", "83660000002456700481000012345678926122026172", {}},
        {"CODIGO_BARRA_BOLETO", "85810000001512300651220000000000001234567890", {}},
        {"CODIGO_BARRA_BOLETO", "83680000002456700481000012345678926122026172",
         {u"O dígito geral do código de barras 83680000002456700481000012345678926122026172 é 8, mas o calculado é 6!"_qs}},
        {"CODIGO_BARRA_BOLETO", "85820000001512300651220000000000001234567890",
         {u"O dígito geral do código de barras 85820000001512300651220000000000001234567890 é 2, mas o calculado é 1!"_qs}},
        {"CODIGO_BARRA_BOLETO", "34191166700000245670150000234567000000000001", {}}, // a slip: not a bill
        {"LINHA_DIGITAVEL_BOLETO", "836600000027 456700481009 001234567897 261220261729", {}},
        {"LINHA_DIGITAVEL_BOLETO", "836800000020456700481002001234567892612202617269",
         {u"O dígito do campo 1 da linha digitável 836800000020456700481002001234567892612202617269 é 0, mas o calculado é 5!"_qs,
          u"O dígito do campo 2 da linha digitável 836800000020456700481002001234567892612202617269 é 2, mas o calculado é 9!"_qs,
          u"O dígito do campo 3 da linha digitável 836800000020456700481002001234567892612202617269 é 2, mas o calculado é 7!"_qs,
          u"O dígito do campo 4 da linha digitável 836800000020456700481002001234567892612202617269 é 9, mas o calculado é 4!"_qs}},
    };
    for (const auto &c : casos) {
        const RegistroDados item{{QString::fromLatin1(c.coluna), QString::fromLatin1(c.codigo)}};
        EXPECT_EQ(AchadosDigitosArrecadacao(item), c.achados) << c.codigo;
    }
    // The tests' independent reader tells the same of the files.
    EXPECT_EQ(leitor::ConfereArrecadacao(u"83660000002456700481000012345678926122026172"_qs, 24567), QStringList());
    EXPECT_EQ(leitor::ConfereArrecadacao(u"83680000002456700481000012345678926122026172"_qs, 24567),
              QStringList{u"dígito geral 8 do código de barras errado"_qs});
    EXPECT_EQ(leitor::ConfereArrecadacao(u"85870000001123400651220000000000001234567890"_qs, 15123),
              QStringList{u"o código de barras vale 11234, o segmento 15123"_qs});
    EXPECT_EQ(leitor::ConfereArrecadacao(u"836600000027456700481009001234567897261220261729"_qs, 24567), QStringList());
}

// --- the run, with an in-memory batch ---

struct BaseMemoria : BaseRemessa {
    QStringList log;
    bool marcado = false;
    QHash<QString, EnvioGravado> envios;  // the batches' stored sending
    QSet<QString> emCurso;                // batches whose date another run holds
    // The commit's failure, when set: the update stays stored (the server
    // committed) or not, as `confirmaAntes` says.
    std::function<void()> falhaAoConfirmar;
    bool confirmaAntes = false;
    bool servidorResponde = true;         // whether the question after a failure gets an answer
    qint64 novaExecucao() override { return 1; }
    void gravaLog(qint64, const QString &m, const QString &, const QString &, const QString &) override { log << m; }
    QSet<QString> titulosLiquidados(const QStringList &) override { return {}; }
    QHash<QString, QString> tiposPessoa(const QStringList &) override { return {}; }
    int validarCnpjCpf() override { return 0; }
    std::vector<RegistroDados> logDaExecucao(qint64) override
    {
        std::vector<RegistroDados> r;
        for (const QString &m : log)
            r.push_back(RegistroDados{{u"OBSERVACAO"_qs, m}});
        return r;
    }
    int numeroRemessa(DateTime) override { return 0; }
    void comNumeracaoExclusiva(DateTime, const std::function<void()> &corpo) override
    {
        const QHash<QString, EnvioGravado> antes = envios;
        corpo();
        if (falhaAoConfirmar) {
            if (!confirmaAntes)
                envios = antes;
            falhaAoConfirmar();
        }
    }
    void marcaEnviado(const QString &sequencial, const QString &, const QString &nome, const QString &arquivo) override
    {
        marcado = true;
        envios[sequencial] = {u"E"_qs, nome, arquivo};
    }
    EnvioGravado envioGravado(const QString &sequencial) override { return envios.value(sequencial); }
    std::optional<EnvioGravado> envioAssentado(const QString &sequencial) override
    {
        if (emCurso.contains(sequencial))
            return std::nullopt;
        return envios.value(sequencial);
    }
    std::optional<EnvioGravado> envioAposFalha(const QString &sequencial, DateTime) override
    {
        if (!servidorResponde)
            return std::nullopt;
        return envios.value(sequencial);
    }
};

class RunItau : public ::testing::Test
{
protected:
    ResultadoRemessa envia(std::vector<RegistroDados> lote)
    {
        RegistroDados pagamento{{u"SEQUENCIAL_PAGAMENTO"_qs, u"1"_qs}, {u"SEQUENCIAL_CONTA_CORRENTE"_qs, u"1"_qs},
                                {u"DATA_PAGAMENTO"_qs, u"2026-12-21"_qs}, {u"CODIGO_BANCO"_qs, u"341"_qs},
                                {u"LEIAUTE_PAGFOR"_qs, u"CNAB 240"_qs}};
        if (!visto.nomeArquivo.isEmpty()) {
            pagamento.set(u"SITUACAO"_qs, visto.situacao);
            pagamento.set(u"NOME_ARQUIVO"_qs, visto.nomeArquivo);
        }
        RegistroDados parametro{{u"CODIGO_BANCO"_qs, u"341"_qs},
                                      {u"CODIGO_AGENCIA"_qs, u"0912"_qs}, {u"NUMERO_CONTA"_qs, u"45678"_qs},
                                      {u"TIPO_INSCRICAO_EMPRESA"_qs, u"02"_qs}};
        parametro.set(u"DIRETORIO_ARQUIVO_REMESSA"_qs, pastaRemessa.isEmpty() ? pasta.path() : pastaRemessa);
        Itens itens(std::move(lote), aoEscrever);
        const PedidoRemessa pedido{LeiauteItau(), pagamento, &parametro, itens, base, tela, CpfValido, CnpjValido,
                                   DateTime::fromDateTime(2026, 12, 17, 10, 30, 0)};
        return GeraPagamentoEletronico(pedido);
    }
    // The batch's items; `aoEscrever` runs when the layout starts writing:
    // the run asks for the lotes twice, to count what the file holds before
    // anything else and then to write them, and it runs at the second.
    struct Itens : FonteItensMemoria {
        Itens(std::vector<RegistroDados> itens, std::function<void()> aoEscrever)
            : FonteItensMemoria(std::move(itens)), aoEscrever_(std::move(aoEscrever))
        {
        }
        std::vector<LoteRemessa> lotes() override
        {
            if (aoEscrever_ && ++pedidos_ == 2)
                std::exchange(aoEscrever_, nullptr)();
            return FonteItensMemoria::lotes();
        }
        std::function<void()> aoEscrever_;
        int pedidos_ = 0;
    };
    std::function<void()> aoEscrever;
    QString pastaRemessa;
    EnvioGravado visto; // the batch's sending as the caller read it
    static RegistroDados Pix(const QString &chave, const QString &total)
    {
        return RegistroDados{{u"TIPO"_qs, u"D"_qs},        {u"SEQUENCIAL_TITULO_PAGAR"_qs, u"9"_qs},
                             {u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, u"9"_qs}, {u"MODALIDADE_PAGAMENTO"_qs, u"45"_qs},
                             {u"FINALIDADE_DOC"_qs, u"20"_qs}, {u"VALOR_BRUTO"_qs, u"10"_qs},
                             {u"VALOR_TOTAL"_qs, total},       {u"CHAVE_PIX"_qs, chave}};
    }
    static RegistroDados PixDez() { return Pix(u"chave@example.com"_qs, u"10"_qs); }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir pasta;
    BaseMemoria base;
    TelaGravada tela;
};

TEST_F(RunItau, RecordThatCannotBeWrittenIsAnErrorNotASentBatch)
{
    const ResultadoRemessa r = envia({Pix(QString(101, u'k'), u"10"_qs)});
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.ErroRemessa, 1);
    ASSERT_EQ(tela.mensagens.size(), 1);
    EXPECT_TRUE(tela.mensagens[0].startsWith(u"informa: Problemas ao gravar o arquivo de remessa!\rRegistro Segmento B Itaú, campo EMAIL_CHAVE_PIX"_qs))
        << tela.mensagens[0].toStdString();
    EXPECT_FALSE(base.marcado);
    EXPECT_EQ(arquivos(), QStringList());
}

TEST_F(RunItau, FileFailingTheCheckIsRemovedAndTheBatchStays)
{
    const ResultadoRemessa r = envia({Pix(u"chave@example.com"_qs, u"11"_qs)});
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(tela.mensagens,
              QStringList{u"informa: O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!"_qs});
    EXPECT_FALSE(base.marcado);
    EXPECT_EQ(arquivos(), QStringList());
}

TEST_F(RunItau, SoundBatchGetsItsFinalNameOnlyAfterTheCheck)
{
    const ResultadoRemessa r = envia({Pix(u"chave@example.com"_qs, u"10"_qs)});
    EXPECT_TRUE(r.enviado);
    EXPECT_TRUE(base.marcado);
    EXPECT_EQ(arquivos(), QStringList{u"PG171200.REM"_qs});
    EXPECT_EQ(r.arquivo, pasta.path() + u"/PG171200.REM"_qs);
}

// A file that takes the final name while the run writes (another program, a
// copy by hand) is never replaced: the run meets it as an existing file and
// asks for another name.
TEST_F(RunItau, AFileThatTakesTheNameMeanwhileIsNeverReplaced)
{
    const QString proposto = pasta.path() + u"/PG171200.REM"_qs;
    aoEscrever = [&] {
        QFile intruso(proposto);
        ASSERT_TRUE(intruso.open(QIODevice::NewOnly));
        intruso.write("de outro programa\r\n");
    };
    const QString escolhido = pasta.path() + u"/OUTRO.REM"_qs;
    tela.resposta = [&](const QString &) { return escolhido; };
    const ResultadoRemessa r = envia({Pix(u"chave@example.com"_qs, u"10"_qs)});
    EXPECT_TRUE(r.enviado);
    EXPECT_EQ(tela.nomesPropostos, QStringList{proposto});
    EXPECT_EQ(LeArquivo(proposto), QByteArray("de outro programa\r\n"));
    EXPECT_EQ(LeArquivo(escolhido).left(3), QByteArray("341"));
    EXPECT_EQ(r.nomeArquivo, u"OUTRO"_qs);
    EXPECT_EQ(arquivos(), (QStringList{u"OUTRO.REM"_qs, u"PG171200.REM"_qs}));
}

// A file that cannot be written is reported under the name the clerk knows,
// never the run's hidden temporary file, with the system's reason.
TEST_F(RunItau, AWriteFailureNamesTheFinalFileAndTheReason)
{
    pastaRemessa = pasta.path() + u"/nao-existe"_qs;
    const ResultadoRemessa r = envia({Pix(u"chave@example.com"_qs, u"10"_qs)});
    EXPECT_FALSE(r.enviado);
    EXPECT_FALSE(base.marcado);
    ASSERT_EQ(tela.mensagens.size(), 1);
    EXPECT_TRUE(tela.mensagens[0].startsWith(u"informa: Problemas ao gravar o arquivo de remessa!\rNão foi possível criar o arquivo "_qs
                                             + pastaRemessa + u"/PG171200.REM: "_qs))
        << tela.mensagens[0].toStdString();
    EXPECT_FALSE(tela.mensagens[0].contains(u".tmp"_qs));
}

// --- how a run ends, whatever breaks ---

// The journal a run of the batch keeps beside the final name until its commit.
QString Diario(const QTemporaryDir &pasta, const QString &final, const QString &lote)
{
    return pasta.path() + u"/."_qs + final + u'.' + lote + u".a1B2c3.tmp"_qs;
}

void Escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::NewOnly));
    f.write(bytes);
}

// A batch killed between naming its file and its commit: its file and its
// journal (one file under two names) are settled by the next run in the
// folder, by the batch's stored state (its file's folder and name, never the
// name alone); a batch of a date another run holds is left to that run.
struct SobraCaso {
    const char *nome;
    EnvioGravado envio;       // batch 7's stored sending (its file's path below the test's folder)
    bool emCurso;             // a run holds batch 7's payment date
    bool finalDoDiario;       // PG161299.REM is the journal's file (else another file, or none)
    bool finalExiste;
    QStringList restam;       // besides the run's own PG171200.REM
    const char *aviso = "";   // what the clerk is told of the removed file, after the test's folder
};

class Sobras : public RunItau, public ::testing::WithParamInterface<SobraCaso>
{
};

TEST_P(Sobras, AreSettledByTheBatchsStoredState)
{
    const SobraCaso &c = GetParam();
    const QString diario = Diario(pasta, u"PG161299.REM"_qs, u"7"_qs);
    const QString final = pasta.filePath(u"PG161299.REM"_qs);
    Escreve(diario, "341 arquivo do lote 7\r\n");
    if (c.finalExiste && c.finalDoDiario)
        ASSERT_EQ(::link(QFile::encodeName(diario).constData(), QFile::encodeName(final).constData()), 0);
    else if (c.finalExiste)
        Escreve(final, "de outro programa\r\n");
    base.envios[u"7"_qs] = c.envio;
    if (!c.envio.arquivo.isEmpty())
        base.envios[u"7"_qs].arquivo = QDir(pasta.path()).canonicalPath() + u'/' + c.envio.arquivo;
    if (c.emCurso)
        base.emCurso.insert(u"7"_qs);

    EXPECT_TRUE(envia({PixDez()}).enviado);
    const QString aviso = QString::fromUtf8(c.aviso);
    const QStringList avisos = tela.mensagens.filter(u"aviso: "_qs);
    QStringList esperado;
    if (!aviso.isEmpty())
        esperado << u"aviso: O arquivo "_qs + final + u", de uma geração de remessa interrompida, foi removido: o "
                                                    "pagamento eletrônico 7 foi enviado no arquivo "_qs
                        + (aviso.startsWith(u'/') ? QDir(pasta.path()).canonicalPath() + aviso : aviso) + u"."_qs;
    EXPECT_EQ(avisos, esperado);
    QStringList esperados = c.restam;
    esperados << u"PG171200.REM"_qs;
    esperados.sort();
    EXPECT_EQ(arquivos(), esperados);
    if (esperados.contains(u"PG161299.REM"_qs) && c.finalDoDiario) {
        EXPECT_EQ(LeArquivo(final), QByteArray("341 arquivo do lote 7\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Sobras,
    ::testing::Values(
        SobraCaso{"EnviadoNele", {u"E"_qs, u"PG161299"_qs, u"PG161299.REM"_qs}, false, true, true, {u"PG161299.REM"_qs}},
        SobraCaso{"NaoEnviado", {u"A"_qs, {}}, false, true, true, {}},
        SobraCaso{"EnviadoEmOutroArquivo", {u"E"_qs, u"PG161298"_qs, u"PG161298.REM"_qs}, false, true, true, {},
                  "/PG161298.REM"},
        // Sent meanwhile by another clerk from another folder, in a file of
        // the same name: that folder's file is the batch's, this one goes.
        SobraCaso{"EnviadoDeOutraPasta", {u"E"_qs, u"PG161299"_qs, u"B/PG161299.REM"_qs}, false, true, true, {},
                  "/B/PG161299.REM"},
        // Sent by a run that kept no folder: the name alone never keeps the file.
        SobraCaso{"EnviadoSemPastaGravada", {u"E"_qs, u"PG161299"_qs}, false, true, true, {}, "PG161299"},
        SobraCaso{"LoteApagado", {}, false, true, true, {}},
        SobraCaso{"DataEmUsoPorOutraGeracao", {u"A"_qs, {}}, true, true, true,
                  {u".PG161299.REM.7.a1B2c3.tmp"_qs, u"PG161299.REM"_qs}},
        SobraCaso{"EnviadoSemONomeFinal", {u"E"_qs, u"PG161299"_qs, u"PG161299.REM"_qs}, false, true, false,
                  {u"PG161299.REM"_qs}},
        SobraCaso{"NomeFinalComOutroArquivo", {u"A"_qs, {}}, false, false, true, {u"PG161299.REM"_qs}}),
    [](const auto &info) { return std::string(info.param.nome); });

// A batch sent in a folder that the next run reaches by another path: the
// folder moved and a link left at its old path (either path given to the
// run), or a second mount of the same share. The stored file is the batch's
// whatever path reaches it: it stays, and nobody is told it was removed.
struct OutroCaminhoCaso {
    const char *nome;
    const char *pastaGravada; // where the batch was stored as sent, below the test's folder
    const char *pastaDaGeracao; // the folder the next run is given
    enum { Movida, Montagem } como;
};

class OutroCaminho : public RunItau, public ::testing::WithParamInterface<OutroCaminhoCaso>
{
};

TEST_P(OutroCaminho, KeepsTheSentFileOfTheBatch)
{
    const OutroCaminhoCaso &c = GetParam();
    const QString raiz = QDir(pasta.path()).canonicalPath();
    const QString gravada = raiz + u'/' + QString::fromLatin1(c.pastaGravada);
    const QString geracao = raiz + u'/' + QString::fromLatin1(c.pastaDaGeracao);
    ASSERT_TRUE(QDir().mkpath(gravada));
    const QString arquivo = gravada + u"/PG161299.REM"_qs;
    const QString diario = gravada + u"/.PG161299.REM.7.a1B2c3.tmp"_qs;
    Escreve(diario, "341 arquivo do lote 7\r\n");
    ASSERT_EQ(::link(QFile::encodeName(diario).constData(), QFile::encodeName(arquivo).constData()), 0);
    base.envios[u"7"_qs] = {u"E"_qs, u"PG161299"_qs, arquivo};
    QString real = gravada; // where the files are now
    if (c.como == OutroCaminhoCaso::Movida) {
        real = raiz + u"/movida"_qs;
        ASSERT_TRUE(QDir().rename(gravada, real));
        ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(gravada).constData()), 0);
    } else {
        ASSERT_TRUE(QDir().mkpath(geracao));
        // A mount of its own, seen by this thread only.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace here";
        ASSERT_EQ(::mount(QFile::encodeName(gravada).constData(), QFile::encodeName(geracao).constData(), nullptr,
                          MS_BIND, nullptr),
                  0);
    }
    pastaRemessa = geracao;

    const bool enviado = envia({PixDez()}).enviado;
    if (c.como == OutroCaminhoCaso::Montagem)
        ::umount2(QFile::encodeName(geracao).constData(), MNT_DETACH);
    EXPECT_TRUE(enviado);
    EXPECT_EQ(tela.mensagens.filter(u"aviso: "_qs), QStringList());
    EXPECT_EQ(QDir(real).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"PG161299.REM"_qs, u"PG171200.REM"_qs}));
    EXPECT_EQ(LeArquivo(real + u"/PG161299.REM"_qs), QByteArray("341 arquivo do lote 7\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OutroCaminho,
    ::testing::Values(OutroCaminhoCaso{"PelaLigacaoDaPastaMovida", "A", "A", OutroCaminhoCaso::Movida},
                      OutroCaminhoCaso{"PelaPastaMovida", "A", "movida", OutroCaminhoCaso::Movida},
                      OutroCaminhoCaso{"PorOutraMontagem", "A", "B", OutroCaminhoCaso::Montagem}),
    [](const auto &info) { return std::string(info.param.nome); });

// The next run of a batch whose earlier run was killed after naming its file
// writes the file once, under the same name, and asks for no other.
TEST_F(RunItau, ARunKilledBeforeItsCommitLeavesNothingTheNextRunTripsOver)
{
    const QString diario = Diario(pasta, u"PG171200.REM"_qs, u"1"_qs);
    Escreve(diario, "341 da geração interrompida\r\n");
    ASSERT_EQ(::link(QFile::encodeName(diario).constData(), QFile::encodeName(pasta.filePath(u"PG171200.REM"_qs)).constData()), 0);

    const ResultadoRemessa r = envia({PixDez()});
    EXPECT_TRUE(r.enviado);
    EXPECT_EQ(tela.nomesPropostos, QStringList());
    EXPECT_EQ(arquivos(), QStringList{u"PG171200.REM"_qs});
    EXPECT_EQ(LeArquivo(r.arquivo).left(3), QByteArray("341"));
    EXPECT_NE(LeArquivo(r.arquivo), QByteArray("341 da geração interrompida\r\n"));
}

// A commit whose answer is lost: the server, asked again, tells whether the
// batch was stored as sent in the run's file; the folder follows it.
TEST_F(RunItau, ACommitLostAfterTheServerCommittedKeepsTheFileAndSaysSo)
{
    base.falhaAoConfirmar = [] { throw Exception(u"server closed the connection unexpectedly"_qs); };
    base.confirmaAntes = true;
    const ResultadoRemessa r = envia({PixDez()});
    EXPECT_TRUE(r.enviado);
    EXPECT_EQ(arquivos(), QStringList{u"PG171200.REM"_qs});
    EXPECT_EQ(tela.mensagens,
              QStringList{u"aviso: O arquivo "_qs + r.arquivo
                          + u" foi gerado e o pagamento ficou marcado como enviado, mas a confirmação do banco de "
                            "dados se perdeu com a conexão:\rserver closed the connection unexpectedly"_qs});
}

TEST_F(RunItau, ACommitLostBeforeTheServerCommittedRemovesTheFile)
{
    base.falhaAoConfirmar = [] { throw Exception(u"server closed the connection unexpectedly"_qs); };
    EXPECT_THROW(envia({PixDez()}), Exception);
    EXPECT_EQ(arquivos(), QStringList());
    EXPECT_FALSE(base.envioGravado(u"1"_qs).enviado());
}

// When the server cannot tell, the file and its journal stay for the next
// run, which settles them before it writes.
TEST_F(RunItau, ACommitNobodyCanConfirmIsSettledByTheNextRun)
{
    base.falhaAoConfirmar = [] { throw Exception(u"server closed the connection unexpectedly"_qs); };
    base.servidorResponde = false;
    try {
        envia({PixDez()});
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(u"O arquivo "_qs + pasta.filePath(u"PG171200.REM"_qs) + u" ficou no diretório"_qs))
            << e.message().toStdString();
    }
    EXPECT_EQ(arquivos().size(), 2);

    base.falhaAoConfirmar = nullptr;
    base.servidorResponde = true;
    EXPECT_TRUE(envia({PixDez()}).enviado);
    EXPECT_EQ(arquivos(), QStringList{u"PG171200.REM"_qs});
    EXPECT_EQ(base.envioGravado(u"1"_qs).nomeArquivo, u"PG171200"_qs);
}

// Under the date's lock the batch is read again: sent by another run since
// the clerk read it, it is refused with the file it went in; a batch the
// clerk saw as sent is sent again on purpose.
TEST_F(RunItau, ABatchSentMeanwhileByAnotherRunIsRefusedNamingItsFile)
{
    base.envios[u"1"_qs] = {u"E"_qs, u"PG171207"_qs};
    EXPECT_THROW(envia({PixDez()}), Abort);
    EXPECT_EQ(tela.mensagens, QStringList{u"erro: O pagamento eletrônico 1 já foi enviado por outra geração de "
                                          "remessa, no arquivo PG171207!\rNenhum arquivo foi gravado."_qs});
    EXPECT_EQ(arquivos(), QStringList());
    EXPECT_FALSE(base.marcado);

    visto = {u"E"_qs, u"PG171207"_qs};
    tela.mensagens.clear();
    EXPECT_TRUE(envia({PixDez()}).enviado);
    EXPECT_EQ(base.envioGravado(u"1"_qs).nomeArquivo, u"PG171200"_qs);
}

// A bank's transfer program running as another user reads the file: it gets
// the permissions the umask gives ordinary files.
TEST_F(RunItau, TheFileTakesThePermissionsOfTheUmask)
{
    const mode_t antes = ::umask(027);
    const ResultadoRemessa r = envia({PixDez()});
    ::umask(antes);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(r.arquivo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

RegistroDados Tributo(std::initializer_list<std::pair<QString, QString>> valores)
{
    RegistroDados item{{u"TIPO"_qs, u"D"_qs},
                       {u"FINALIDADE_DOC"_qs, u"22"_qs},
                       {u"VALOR_TOTAL"_qs, u"1800"_qs},
                       {u"NOME_CONTRIBUINTE"_qs, u"Valtrino Alimentos"_qs},
                       {u"TIPO_CONTRIBUINTE"_qs, u"2"_qs},
                       {u"ID_CONTRIBUINTE"_qs, u"11.222.333/0001-81"_qs},
                       {u"DATA_VENCIMENTO_ORIGINAL"_qs, u"2026-12-21"_qs},
                       {u"DATA_VENCIMENTO_SEM_FORMATO"_qs, u"2026-12-21"_qs},
                       {u"ENDERECO_FORNECEDOR"_qs, u"Rua Sete, 7"_qs},
                       {u"BAIRRO_FORNECEDOR"_qs, u"Centro"_qs},
                       {u"CIDADE_FORNECEDOR"_qs, u"Santos"_qs},
                       {u"CEP_FORNECEDOR"_qs, u"11010-000"_qs},
                       {u"UF_FORNECEDOR"_qs, u"SP"_qs},
                       {u"FONE_FORNECEDOR"_qs, u"(11) 3232-4455"_qs}};
    for (const auto &[coluna, valor] : valores)
        item.set(coluna, valor);
    return item;
}

TEST_F(RunItau, GareAndVehicleTaxAsLaidByHand)
{
    const ResultadoRemessa r = envia(
        {Tributo({{u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, u"31"_qs}, {u"MODALIDADE_PAGAMENTO"_qs, u"22"_qs},
                  {u"VALOR_BRUTO"_qs, u"1000"_qs}, {u"DIAS_ATRASO"_qs, u"2"_qs}, {u"MULTA"_qs, u"20"_qs},
                  {u"VALOR_MORA"_qs, u"5"_qs}, {u"VALOR_HONORARIO"_qs, u"3.5"_qs},
                  {u"CODIGO_RECEITA_TRIBUTO"_qs, u"0462"_qs}, {u"INSCRICAO_ESTADUAL_TRIBUTO"_qs, u"123.456.789.110"_qs},
                  {u"EXERCICIO"_qs, u"112026"_qs}}),
         Tributo({{u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, u"32"_qs}, {u"MODALIDADE_PAGAMENTO"_qs, u"25"_qs},
                  {u"VALOR_BRUTO"_qs, u"800"_qs}, {u"DESCONTO"_qs, u"40"_qs}, {u"DATA_DESCONTO1"_qs, u"2026-12-21"_qs},
                  {u"EXERCICIO"_qs, u"2026"_qs}, {u"RENAVAM"_qs, u"00123456789"_qs},
                  {u"UNIDADE_FEDERATIVA"_qs, u"SP"_qs}, {u"CODIGO_MUNICIPIO"_qs, u"3550308"_qs},
                  {u"PLACA"_qs, u"ABC1234"_qs}, {u"NUMERO_PARCELA_NOTIFICACAO"_qs, u"1"_qs}})});
    EXPECT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString();
    const QByteArray obtido = LeArquivo(r.arquivo);
    const QByteArray esperado = LeArquivo(QStringLiteral(VALTRINO_TEST_DATA "/itau_tributos.REM"));
    EXPECT_TRUE(obtido == esperado) << PrimeiraDiferenca(obtido, esperado).toStdString();
    EXPECT_EQ(leitor::Confere(obtido, leitor::Banco::Itau), QStringList());
}

// A batch larger than one lote's record numbers (five positions: 99,999 a
// lote) goes in several lotes of the same service and form, each numbered
// from 1, the lotes numbered in turn and counted in the file's trailer.
TEST_F(RunItau, ABatchOfAHundredThousandItemsGoesInSeveralLotes)
{
    std::vector<RegistroDados> lote(100000, PixDez());
    for (int i = 0; i < int(lote.size()); i += 25000)
        lote[i].set(u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, QString::number(i + 1));
    for (RegistroDados &item : lote)
        item.set(u"VALOR_TOTAL"_qs, u"1000000"_qs);
    const ResultadoRemessa r = envia(std::move(lote));
    ASSERT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString() << tela.mensagens.join(u'\n').toStdString();
    const QByteArray arquivo = LeArquivo(r.arquivo);
    EXPECT_EQ(leitor::Confere(arquivo, leitor::Banco::Itau), QStringList());
    const QList<QByteArray> linhas = arquivo.split('\n');
    QList<QByteArray> headersLote;
    for (const QByteArray &l : linhas)
        if (l.size() > 8 && l[7] == '1')
            headersLote << l;
    // Segments A and B: 49,999 items fill a lote's 99,998 numbers.
    ASSERT_EQ(headersLote.size(), 3);
    EXPECT_EQ(headersLote[0].mid(3, 4), "0001");
    EXPECT_EQ(headersLote[2].mid(3, 4), "0003");
    EXPECT_EQ(headersLote[0].mid(8), headersLote[2].mid(8)); // the same service and form
    EXPECT_EQ(r.contadores.itensEscritos, 100000);
    EXPECT_EQ(r.contadores.QtdeDetalhes, 200000);
}

// What one file of each layout can number, for a batch of credits in account
// (two records an item in the CNAB 240 layouts): a CNAB 240 lote holds 49,999
// such items (99,998 record numbers; HSBC numbers the item, so 99,999), the file
// 999,999 records in all (nine full lotes of 100,000 records and one of
// 99,997: 9 x 49,999 + 49,997; HSBC: four of 200,000 and one of 199,997); the
// layouts without lotes number header, items and trailer in six positions
// (Citibank numbers its payments in eight, the first being 2). A batch one
// item larger is refused before any finding is logged or any file written.
TEST(CapacidadeRemessa, EveryLayoutHoldsWhatItsNumbersCountAndRefusesOneMore)
{
    const std::map<QString, int> capacidade = {
        {u"ex_gera_pagamento_eletronico_cnab240"_qs, 499988},
        {u"ex_gera_pagamento_eletronico_itau"_qs, 499988},
        {u"ex_gera_pagamento_eletronico_brasil"_qs, 499988},
        {u"ex_gera_pagamento_eletronico_real"_qs, 499988},
        {u"ex_gera_pagamento_eletronico_santander"_qs, 499988},
        {u"ex_gera_pagamento_eletronico_bradescocnab240"_qs, 499988},
        {u"ex_gera_pagamento_eletronico_hsbc"_qs, 499993},
        {u"ex_gera_pagamento_eletronico_bradesco"_qs, 999997},
        {u"ex_gera_pagamento_eletronico_safra"_qs, 999997},
        {u"ex_gera_pagamento_eletronico_unibanco"_qs, 999997},
        {u"ex_gera_pagamento_eletronico_citibank"_qs, 99999998},
    };
    RegistroDados credito{{u"TIPO"_qs, u"D"_qs},
                          {u"SEQUENCIAL_TITULO_PAGAR"_qs, u"9"_qs},
                          {u"SEQUENCIAL_ITEM_PAGAMENTO"_qs, u"9"_qs},
                          {u"MODALIDADE_PAGAMENTO"_qs, u"01"_qs},
                          {u"FINALIDADE_DOC"_qs, u"20"_qs},
                          {u"VALOR_BRUTO"_qs, u"10"_qs}};
    const RegistroDados pagamento{{u"SEQUENCIAL_PAGAMENTO"_qs, u"7"_qs}, {u"DATA_PAGAMENTO"_qs, u"2026-12-21"_qs}};
    QTemporaryDir pasta;
    const RegistroDados parametro{{u"DIRETORIO_ARQUIVO_REMESSA"_qs, pasta.path()}};
    for (const LeiauteRegistrado &l : LeiautesRemessa()) {
        SCOPED_TRACE(l.exportacao);
        const auto esperada = capacidade.find(QString::fromLatin1(l.exportacao));
        ASSERT_NE(esperada, capacidade.end()) << "leiaute sem capacidade conferida";
        const int n = esperada->second;
        FonteItensMemoria grande(std::vector<RegistroDados>(1000000, credito));
        EXPECT_EQ(l.leiaute().capacidadeItens(grande), std::min(n, 1000000));
        if (n >= 1000000)
            continue; // a hundred million items do not fit a test's memory
        FonteItensMemoria umAMais(std::vector<RegistroDados>(n + 1, credito));
        BaseMemoria base;
        TelaGravada tela;
        const PedidoRemessa pedido{l.leiaute(), pagamento, &parametro, umAMais, base, tela, CpfValido, CnpjValido,
                                   DateTime::fromDateTime(2026, 12, 17, 10, 30, 0)};
        EXPECT_THROW(GeraPagamentoEletronico(pedido), Abort);
        EXPECT_EQ(tela.mensagens,
                  QStringList{u"erro: O pagamento eletrônico 7 tem %1 itens, e um arquivo de remessa do leiaute %2 "
                              u"comporta no máximo %3 deles!\rDivida os itens em mais de um pagamento eletrônico. "
                              u"Nenhum arquivo foi gravado."_qs.arg(n + 1)
                                  .arg(l.leiaute().nome())
                                  .arg(n)});
        EXPECT_EQ(base.log, QStringList());
        EXPECT_FALSE(base.marcado);
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

} // namespace
