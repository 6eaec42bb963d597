// The run over the demo database: the demo batches written as the hand-laid
// files, the findings of every validation, the cancelled run, the file name
// and its dialog, and what the run leaves in the database.

#include "RemessaBancoTeste.h"

#include "host/PaymentWindow.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_Relatorio_Log_Remessa_Pagfor.h"
#include "testsupport/HostProcess.h"
#include "testsupport/PgProxy.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <libpq-fe.h>

#include <array>
#include <barrier>
#include <chrono>
#include <thread>
#include <vector>

namespace teste_remessa {

TEST_P(LotesDemo, WritesTheHandLaidFileAndMarksTheBatchAsSent)
{
    const LoteDemo &c = GetParam();
    const ResultadoRemessa r = envia(c.leiaute(), QString::fromLatin1(c.lote));

    const QString nome = u"PG171200"_qs + c.leiaute().extensao();
    const QString arquivo = pasta.path() + u"/"_qs + nome;
    EXPECT_TRUE(r.enviado) << r.falhas.join(u'\n').toStdString();
    EXPECT_EQ(r.arquivo, arquivo);
    const QByteArray obtido = LeArquivo(arquivo);
    const QByteArray esperado = LeArquivo(QStringLiteral(VALTRINO_TEST_DATA "/") + QString::fromLatin1(c.esperado));
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_TRUE(obtido == esperado) << PrimeiraDiferenca(obtido, esperado).toStdString();
    EXPECT_EQ(leitor::Confere(obtido, c.banco), QStringList());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});

    EXPECT_EQ(tela.mensagens, QStringList{u"informa: "_qs + c.leiaute().mensagemArquivoGerado(arquivo)});
    EXPECT_EQ(valor(u"SELECT situacao || ' ' || nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = "_qs
                    + QString::fromLatin1(c.lote)),
              u"E PG171200"_qs);
    EXPECT_EQ(achados(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Demo, LotesDemo,
                         ::testing::Values(LoteDemo{"Itau", &LeiauteItau, "1001", "itau_lote_1001.REM", leitor::Banco::Itau},
                                           LoteDemo{"Febraban", &LeiauteCNAB240, "1101", "febraban_lote_1101.REM",
                                                    leitor::Banco::Febraban}),
                         [](const auto &info) { return std::string(info.param.nome); });

// Every layout reads the items by the names and types of the item view; the
// modality table under it may change, the view's columns may not.
TEST_F(GeraPagamentoEletronicoTest, ItemViewKeepsItsColumnsNamesAndTypes)
{
    const QString colunas = valor(uR"(SELECT string_agg(column_name || ':' || data_type || ':' ||
                                                   COALESCE(character_maximum_length::text, ''), E'\n'
                                                   ORDER BY ordinal_position) || E'\n'
                                        FROM information_schema.columns
                                       WHERE table_schema = 'kavro_fin' AND table_name = 'v_item_remessa_pagamento')"_qs);
    EXPECT_EQ(colunas, QString::fromUtf8(LeArquivo(QStringLiteral(VALTRINO_TEST_DATA "/colunas_v_item_remessa_pagamento.txt"))));
}

TEST_F(GeraPagamentoEletronicoTest, FileCounterGrowsOnlyInTheBatchAccountsRow)
{
    const auto antes = contadores();
    ASSERT_TRUE(envia(LeiauteItau(), u"1001"_qs).enviado); // batch 1001 is on account 1
    EXPECT_EQ(contadores(), umArquivoAMais(antes, 1));
}

TEST_F(GeraPagamentoEletronicoTest, NextFileOfTheDayTakesTheNextNumberAndIgnoresNamesWithoutDigits)
{
    testsupport::execAdmin("UPDATE kavro_fin.pagamento_eletronico SET nome_arquivo = 'PG1512AB' WHERE sequencial_pagamento = 1002;"
                           "UPDATE kavro_fin.pagamento_eletronico SET nome_arquivo = 'PG161204' WHERE sequencial_pagamento = 1102;");
    const ResultadoRemessa r = envia(LeiauteItau(), u"1001"_qs);
    EXPECT_EQ(r.nomeArquivo, u"PG171205"_qs);
    EXPECT_TRUE(QFile::exists(pasta.path() + u"/PG171205.REM"_qs));
}

TEST_F(GeraPagamentoEletronicoTest, ExistingFileAsksForAnotherNameThroughTheDialog)
{
    const QString proposto = pasta.path() + u"/PG171200.REM"_qs;
    QFile existente(proposto);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("de outro envio\r\n");
    existente.close();
    const QString escolhido = pasta.path() + u"/PAGAMENTOS_ITAU.TXT"_qs;
    tela.resposta = [&](const QString &) { return escolhido; };

    const ResultadoRemessa r = envia(LeiauteItau(), u"1001"_qs);

    EXPECT_EQ(tela.nomesPropostos, QStringList{proposto});
    EXPECT_EQ(tela.mensagens.value(0),
              u"aviso: O arquivo "_qs + proposto + u" já existe no diretório! Por favor, digite outro nome!"_qs);
    EXPECT_TRUE(r.enviado);
    EXPECT_EQ(LeArquivo(proposto), QByteArray("de outro envio\r\n"));
    EXPECT_EQ(LeArquivo(escolhido).left(3), QByteArray("341"));
    EXPECT_EQ(valor(u"SELECT nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs),
              u"PAGAMENTOS_ITAU"_qs);
}

TEST_F(GeraPagamentoEletronicoTest, CancelledFileDialogEndsSilentlyWithoutFileOrUpdate)
{
    QFile existente(pasta.path() + u"/PG171200.REM"_qs);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    EXPECT_THROW(envia(LeiauteItau(), u"1001"_qs), Abort);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"PG171200.REM"_qs});
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs), u"A"_qs);
}

TEST_F(GeraPagamentoEletronicoTest, MissingFolderIsAnErrorAndNoFile)
{
    testsupport::execAdmin("UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '  ';");
    EXPECT_THROW(envia(LeiauteCNAB240(), u"1101"_qs), Abort);
    EXPECT_EQ(tela.mensagens, QStringList{u"erro: É necessário parametrizar o diretório do arquivo de remessa!"_qs});
}

TEST_P(Achados, AreLoggedReportedAndCancelTheRun)
{
    const LoteComAchados &c = GetParam();
    EXPECT_THROW(envia(c.leiaute(), QString::fromLatin1(c.lote)), Abort);
    EXPECT_EQ(achados(), c.achados);
    EXPECT_EQ(int(tela.log.size()), c.achados.size());
    EXPECT_EQ(tela.logPagamento, QString::fromLatin1(c.lote));
    EXPECT_EQ(tela.mensagens, QStringList{u"informa: Envio do arquivo cancelado !"_qs});
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = "_qs
                    + QString::fromLatin1(c.lote)),
              u"A"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, Achados,
    ::testing::Values(
        LoteComAchados{"Itau", &LeiauteItau, "1002",
                       {
                           u"5021: Título já está liquidado!"_qs,
                           u"5022: CPF 123.456.789-00 está inválido!"_qs,
                           u"5023: CNPJ 11.111.111/1111-11 está inválido!"_qs,
                           u"5024: Modalidade/Lançamento de pagamento inválida ou não preenchida!"_qs,
                           u"5024: Modalidade de pagamento inválida ou não preenchida!"_qs,
                           u"5025: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
                           u"5026: \"Pagamento\" obriga que seja informado a linha digitável do boleto!"_qs,
                           u"5027: Modalidade de pagamento 99 não é aceita neste leiaute!"_qs,
                           u"0: Modalidade de pagamento inválida ou não preenchida!"_qs,
                       }},
        LoteComAchados{
            "Febraban", &LeiauteCNAB240, "1102",
            {
                u"5121: Código banco fornecedor incorreto!"_qs,
                u"5122: Verifique a Agencia e dígito da Agência!"_qs,
                u"5122: Modalidade de pagamento 02 não é aceita neste leiaute!"_qs,
                u"5123: Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs,
                u"5124: O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"5124: A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs,
                u"5125: A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs,
                u"5125: O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs,
                u"5126: Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_qs,
                u"5127: Título já está liquidado!"_qs,
                u"5128: Modalidade de pagamento inválida ou não preenchida!"_qs,
                u"5129: Modalidade de pagamento 45 não é aceita neste leiaute!"_qs,
                u"5130: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
            }},
        LoteComAchados{"FebrabanSemVersao", &LeiauteCNAB240, "1103",
                       {u"5141: Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão "
                        u"preenchidos corretamente no Cadastro do Banco 756"_qs}}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(GeraPagamentoEletronicoTest, AnotherRunsFindingsDoNotCancelThisRun)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.log_remessa_pagfor (id_execucao, sequencial_titulo_pagar, observacao)"
                           " VALUES (nextval('kavro_fin.seq_execucao_remessa'), 1, 'de outro usuário');");
    EXPECT_TRUE(envia(LeiauteItau(), u"1001"_qs).enviado);
}

} // namespace teste_remessa

namespace teste_remessa {

// The findings report: its title, the batch's labels, the column captions and
// one line per finding, each naming its title (the transfer without a
// modality by its document).
TEST_F(GeraPagamentoEletronicoTest, FindingsReportListsEveryFindingOfTheRun)
{
    EXPECT_THROW(envia(LeiauteItau(), u"1002"_qs), Abort);
    TF_Relatorio_Log_Remessa_Pagfor relatorio(tela.log, pagamento);
    relatorio.prepare();
    QStringList textos;
    for (const ReportPreparedPage &p : relatorio.pages())
        textos << p.texts();
    for (const QString &esperado :
         {u"Inconsistências Arquivo Remessa Pag-For"_qs, u"Empresa: Valtrino Alimentos São Paulo Ltda"_qs,
          u"Data Pagamento: 21/12/2026"_qs, u"Número Pagamento: 1002"_qs, u"Chave"_qs, u"Título"_qs, u"Fornecedor"_qs,
          u"Observação"_qs, u"NF-901"_qs, u"Pedro Alves Transportes"_qs, u"CPF 123.456.789-00 está inválido!"_qs,
          u"TRF-3002"_qs})
        EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString();
}

// A long finding and a long supplier name break into lines within their
// columns (the row grows to hold them), never running into the next column
// or past the page's edge.
TEST_F(GeraPagamentoEletronicoTest, FindingsReportWrapsLongTextsInTheirColumns)
{
    const QString observacao = u"Modalidade de pagamento 41 (TED outra titularidade) inválida ou não preenchida para o "
                               "fornecedor, verifique o cadastro do favorecido e a conta corrente informada no título"_qs;
    const QString razao = u"Cooperativa Agroindustrial dos Produtores Rurais do Vale do Paranapanema Ltda"_qs;
    std::vector<RegistroDados> linhas{{{u"SEQUENCIAL_TITULO_PAGAR"_qs, u"5901"_qs}, {u"NUMERO_TITULO"_qs, u"NF-901"_qs},
                                       {u"CODIGO_FORNECEDOR"_qs, u"10"_qs}, {u"RAZAO_SOCIAL"_qs, razao},
                                       {u"OBSERVACAO"_qs, observacao}}};
    TF_Relatorio_Log_Remessa_Pagfor relatorio(linhas, pagamento);
    relatorio.prepare();
    ASSERT_FALSE(relatorio.pages().empty());
    const ReportPreparedPage &pagina = relatorio.pages().front();
    const double direita = pagina.sizeMm().width() - 10;
    for (const QString &texto : {observacao, razao}) {
        QStringList partes;
        for (const ReportPreparedElement &e : pagina.elements)
            if (e.kind == ReportPreparedElement::Kind::Text && e.text.trimmed().size() > 3 && texto.contains(e.text.trimmed())) {
                partes << e.text.trimmed();
                EXPECT_LE(e.rect.right(), direita + 0.01) << e.text.toStdString();
            }
        EXPECT_GT(partes.size(), 1) << texto.toStdString();
        EXPECT_EQ(partes.join(u' '), texto);
    }
}

// valtrino-host sends a batch from the command line and prints the file's
// path, or the findings.
class HospedeiroTest : public GeraPagamentoEletronicoTest
{
protected:
    int executa(const QString &lote, QString &saida,
                const QString &exportacao = u"ex_gera_pagamento_eletronico_itau"_qs, const QStringList &mais = {})
    {
        const testsupport::HostRun run = testsupport::runHost(
            QStringLiteral(VALTRINO_HOST_EXE), QStringList{u"--lib"_qs, QStringLiteral(VALTRINO_LIB), u"--server"_qs,
                                                           testsupport::hostServer(), u"--user"_qs, u"ANA"_qs,
                                                           u"--export"_qs, exportacao, u"--lote"_qs, lote}
                                                   + mais);
        saida = run.out;
        return run.exitCode;
    }

    // Every batch approved again and the folders empty.
    void novaRodada()
    {
        testsupport::execAdmin("UPDATE kavro_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL, "
                               "arquivo_remessa = NULL;");
        for (const QTemporaryDir *p : {&pasta, &outraPasta})
            for (const QString &arquivo : QDir(p->path()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(p->filePath(arquivo));
    }

    // The remittance folder of batch 1001's account.
    static void remessaEm(const QTemporaryDir &p)
    {
        testsupport::execAdmin("UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '"
                               + p.path().toStdString() + "/' WHERE sequencial_conta_corrente = 1;");
    }

    QString nomeDoLote1001()
    {
        return valor(u"SELECT nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs);
    }

    // A second clerk's remittance folder.
    QTemporaryDir outraPasta;
};

TEST_F(HospedeiroTest, CommandLineSendsTheBatchAndPrintsThePath)
{
    QString saida;
    EXPECT_EQ(executa(u"1001"_qs, saida), 0);
    const QDate hoje = QDate::currentDate();
    const QString arquivo = pasta.path() + u"/PG"_qs + hoje.toString(u"ddMM"_qs) + u"00.REM"_qs;
    EXPECT_TRUE(saida.contains(u"Arquivo "_qs + arquivo + u" gerado !"_qs)) << saida.toStdString();
    EXPECT_EQ(leitor::Confere(LeArquivo(arquivo), leitor::Banco::Itau), QStringList());
}

// The layouts without lotes from the command line: each writes its demo batch,
// the files of one payment date numbered one after the other.
TEST_F(HospedeiroTest, CommandLineSendsTheBatchesOfTheLayoutsWithoutLotes)
{
    int numero = 0;
    const std::pair<const char16_t *, const char16_t *> exportacoes[] = {
        {u"ex_gera_pagamento_eletronico_citibank", u"3301"},
        {u"ex_gera_pagamento_eletronico_safra", u"3311"},
        {u"ex_gera_pagamento_eletronico_bradesco", u"3321"},
        {u"ex_gera_pagamento_eletronico_unibanco", u"3331"},
    };
    for (const auto &[exportacao, lote] : exportacoes) {
        const QString arquivo = pasta.path() + u"/PG"_qs + QDate::currentDate().toString(u"ddMM"_qs)
                                + QString::number(numero++).rightJustified(2, u'0') + u".REM"_qs;
        QString saida;
        EXPECT_EQ(executa(QString::fromUtf16(lote), saida, QString::fromUtf16(exportacao)), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(u"Arquivo "_qs + arquivo + u" gerado !"_qs)) << saida.toStdString();
    }
}

TEST_F(HospedeiroTest, CommandLinePrintsTheFindingsOfACancelledRun)
{
    QString saida;
    EXPECT_EQ(executa(u"1002"_qs, saida), 3);
    EXPECT_TRUE(saida.contains(u"5022 | NF-901 | 15 | Pedro Alves Transportes | CPF 123.456.789-00 está inválido!"_qs))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"Envio do arquivo cancelado !"_qs));
}

// Two clerks send batches of one payment date into one folder at the same
// moment, from two host programs: each batch marked 'E' owns its own file
// (its bank's records, a sound CNAB 240 file, a name no other batch has), an
// unsent batch is 'A' without a file name, and no temporary file is left.
TEST_F(HospedeiroTest, TwoRunsAtOnceNeverShareANumberOrAFile)
{
    struct Envio {
        QString exportacao, lote, banco;
        leitor::Banco leitor;
        QString golden;
        testsupport::HostRun run;
    };
    std::array<Envio, 2> envios{{{u"ex_gera_pagamento_eletronico_itau"_qs, u"1001"_qs, u"341"_qs, leitor::Banco::Itau,
                                  u"itau_lote_1001.REM"_qs, {}},
                                 {u"ex_gera_pagamento_eletronico_cnab240"_qs, u"1101"_qs, u"104"_qs,
                                  leitor::Banco::Febraban, u"febraban_lote_1101.REM"_qs, {}}}};
    // The payment segments (A, J, O, N) of a CNAB 240 file, each as written
    // from its segment code on.
    auto Pagamentos = [](const QByteArray &arquivo) {
        QStringList segmentos;
        for (const QByteArray &linha : arquivo.split('\n'))
            if (linha.size() > 14 && linha[7] == '3' && QByteArray("AJON").contains(linha[13]))
                segmentos << QString::fromLatin1(linha.mid(13).trimmed());
        return segmentos;
    };
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        novaRodada();

        std::barrier partida(2);
        std::vector<std::thread> clerks;
        for (Envio &e : envios)
            clerks.emplace_back([&] {
                partida.arrive_and_wait();
                e.run = testsupport::runHost(QStringLiteral(VALTRINO_HOST_EXE),
                                             {u"--lib"_qs, QStringLiteral(VALTRINO_LIB), u"--server"_qs,
                                              testsupport::hostServer(), u"--user"_qs, u"ANA"_qs, u"--export"_qs,
                                              e.exportacao, u"--lote"_qs, e.lote});
            });
        for (std::thread &t : clerks)
            t.join();

        QStringList nomes;
        for (const Envio &e : envios) {
            SCOPED_TRACE(e.lote.toStdString());
            EXPECT_EQ(e.run.exitCode, 0) << e.run.out.toStdString() << e.run.err.toStdString();
            const QString situacao = valor(u"SELECT situacao FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = "_qs + e.lote);
            const QString nome = valor(u"SELECT nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = "_qs + e.lote);
            if (situacao != u"E"_qs) {
                EXPECT_EQ(situacao, u"A"_qs);
                EXPECT_TRUE(nome.isEmpty());
                continue;
            }
            nomes << nome;
            const QByteArray arquivo = LeArquivo(pasta.filePath(nome + u".REM"_qs));
            EXPECT_EQ(arquivo.left(3), e.banco.toLatin1()) << nome.toStdString();
            EXPECT_EQ(leitor::Confere(arquivo, e.leitor), QStringList()) << nome.toStdString();
            // Its own payments: the first segments of the batch's hand-laid file.
            EXPECT_EQ(Pagamentos(arquivo), Pagamentos(LeArquivo(QStringLiteral(VALTRINO_TEST_DATA "/") + e.golden)));
        }
        EXPECT_EQ(nomes.size(), 2);
        EXPECT_EQ(nomes.value(0) == nomes.value(1), false) << nomes.join(u' ').toStdString();
        QStringList esperados;
        for (const QString &nome : nomes)
            esperados << nome + u".REM"_qs;
        esperados.sort();
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
        if (HasFailure())
            break;
    }
}

// A connection of its own for the test's locks (the administrator's).
struct ConexaoDoTeste {
    PGconn *c = PQconnectdb(testsupport::connectionString().c_str());
    ~ConexaoDoTeste() { PQfinish(c); }
    QString valor(const char *sql)
    {
        PGresult *r = PQexec(c, sql);
        const QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                              ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                              : QString();
        EXPECT_TRUE(PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK)
            << PQerrorMessage(c);
        PQclear(r);
        return v;
    }
    // Waits (up to 60 s) until the statement's value is `esperado`.
    bool espera(const char *sql, const QString &esperado)
    {
        for (int i = 0; i < 600; ++i) {
            if (valor(sql) == esperado)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

// The lock of batch 1001's payment date (21/12/2026), as the runs take it.
const char *const TravaDataLote1001 = "SELECT pg_advisory_lock(7863, 20261221)::text";
const char *const LiberaDataLote1001 = "SELECT pg_advisory_unlock(7863, 20261221)::text";
const char *const SessoesEsperandoAData =
    "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND classid = 7863 AND objid = 20261221";

// The connection cut at the commit, through a proxy in front of the cluster:
// the COMMIT lost on its way, or the server's answer to it lost. The run asks
// the server on a new connection, and the batch's stored state and the folder
// agree: sent with its file, or as it was without any file.
TEST_F(GeraPagamentoEletronicoTest, ACutConnectionAtTheCommitLeavesStateAndFolderAgreeing)
{
    using Cut = testsupport::PgProxy::Cut;
    for (const Cut corte : {Cut::BeforeServer, Cut::AfterServer}) {
        const bool confirmado = corte == Cut::AfterServer;
        SCOPED_TRACE(confirmado ? "answer lost" : "commit lost");
        testsupport::execAdmin("UPDATE kavro_fin.pagamento_eletronico SET situacao = 'A', nome_arquivo = NULL;");
        testsupport::PgProxy proxy(testsupport::serverHost(), testsupport::serverPort());
        Database viaProxy;
        viaProxy.SetParams({u"SERVER NAME=%1:%2/%3"_qs.arg(QString::fromStdString(proxy.folder()),
                                                            QString::fromStdString(testsupport::serverPort()),
                                                            QString::fromStdString(testsupport::databaseName())),
                            u"USER NAME=ANA"_qs, u"PASSWORD="_qs + QString::fromStdString(testsupport::demoPassword())});
        viaProxy.Open();
        proxy.arm(corte);
        TelaGravada telaProxy;
        ResultadoRemessa r;
        if (confirmado) {
            r = EnviaLote(viaProxy, LeiauteItau(), u"1001"_qs, telaProxy, pagamento, parametro);
            EXPECT_TRUE(r.enviado);
            ASSERT_EQ(telaProxy.mensagens.size(), 1);
            EXPECT_TRUE(telaProxy.mensagens[0].startsWith(u"aviso: O arquivo "_qs + r.arquivo + u" foi gerado"_qs))
                << telaProxy.mensagens[0].toStdString();
        } else {
            EXPECT_THROW(EnviaLote(viaProxy, LeiauteItau(), u"1001"_qs, telaProxy, pagamento, parametro), Exception);
        }
        EXPECT_TRUE(proxy.cut());
        const QString situacao = valor(u"SELECT situacao FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs);
        const QString nome = valor(u"SELECT nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs);
        const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
        if (confirmado) {
            EXPECT_EQ(situacao, u"E"_qs);
            EXPECT_EQ(arquivos, QStringList{nome + u".REM"_qs});
            EXPECT_EQ(leitor::Confere(LeArquivo(pasta.filePath(nome + u".REM"_qs)), leitor::Banco::Itau), QStringList());
        } else {
            EXPECT_EQ(situacao, u"A"_qs);
            EXPECT_TRUE(nome.isEmpty());
            EXPECT_EQ(arquivos, QStringList());
        }
    }
}

// The workstation killed after the file took its final name and before the
// commit (the run held at the batch's update by a row lock of the test): the
// next run settles what the killed one left, writes the file once under the
// same name, and marks the batch.
TEST_F(HospedeiroTest, ARunKilledBetweenNamingAndCommitIsSettledByTheNextRun)
{
    ConexaoDoTeste trava, teste; // the statistics a transaction reads stay as they were at its start
    trava.valor("BEGIN");
    trava.valor("SELECT 1 FROM kavro_fin.parametro_pagamento_eletronico WHERE sequencial_conta_corrente = 1 FOR UPDATE");
    QProcess morto;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VALTRINO_PASSWORD"_qs, QString::fromStdString(testsupport::demoPassword()));
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    morto.setProcessEnvironment(env);
    morto.start(QStringLiteral(VALTRINO_HOST_EXE),
                {u"--lib"_qs, QStringLiteral(VALTRINO_LIB), u"--server"_qs, testsupport::hostServer(), u"--user"_qs,
                 u"ANA"_qs, u"--export"_qs, u"ex_gera_pagamento_eletronico_itau"_qs, u"--lote"_qs, u"1001"_qs});
    ASSERT_TRUE(morto.waitForStarted());
    // Held at the counter's update, its file named.
    EXPECT_TRUE(teste.espera("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE '%SEQUENCIAL_PAGA_ELETRONICO%'",
                             u"1"_qs));
    const QString nome = u"PG"_qs + QDate::currentDate().toString(u"ddMM"_qs) + u"00.REM"_qs;
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath(nome)));
    morto.kill();
    morto.waitForFinished();
    trava.valor("ROLLBACK");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the file and the run's journal

    QString saida;
    EXPECT_EQ(executa(u"1001"_qs, saida), 0) << saida.toStdString();
    EXPECT_EQ(valor(u"SELECT situacao || ' ' || nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs),
              u"E "_qs + nome.chopped(4));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
    EXPECT_EQ(leitor::Confere(LeArquivo(pasta.filePath(nome)), leitor::Banco::Itau), QStringList());
}

// Two clerks send the same approved batch at the same moment, from two host
// programs released together from behind the batch date's lock: one file is
// written and the batch names it; the other run is refused with that file's
// name and writes nothing.
TEST_F(HospedeiroTest, TwoClerksSendingOneBatchWriteOneFile)
{
    ConexaoDoTeste teste;
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        novaRodada();

        teste.valor(TravaDataLote1001);
        std::array<testsupport::HostRun, 2> runs;
        std::vector<std::thread> clerks;
        for (testsupport::HostRun &run : runs)
            clerks.emplace_back([this, &run] { run.exitCode = executa(u"1001"_qs, run.out); });
        // Both runs have read the batch and wait for its date: release them together.
        EXPECT_TRUE(teste.espera(SessoesEsperandoAData, u"2"_qs));
        teste.valor(LiberaDataLote1001);
        for (std::thread &t : clerks)
            t.join();

        const QString nome = valor(u"SELECT nome_arquivo FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs);
        EXPECT_FALSE(nome.isEmpty());
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome + u".REM"_qs});
        const int enviou = runs[0].exitCode == 0 ? 0 : 1;
        EXPECT_EQ(runs[enviou].exitCode, 0) << runs[enviou].out.toStdString() << runs[enviou].err.toStdString();
        const testsupport::HostRun &recusado = runs[1 - enviou];
        EXPECT_EQ(recusado.exitCode, 3) << recusado.out.toStdString() << recusado.err.toStdString();
        EXPECT_TRUE(recusado.out.contains(u"O pagamento eletrônico 1001 já foi enviado por outra geração de remessa, no arquivo "_qs
                                          + nome + u"!"_qs))
            << recusado.out.toStdString();
        if (HasFailure())
            break;
    }
}

// The command line sends a batch not yet sent: one another clerk sent
// before the command read it (however shortly before) is refused with its
// file's name, and nothing is written. A deliberate re-send names the file
// the batch was sent in, and is refused when the batch went in another.
TEST_F(HospedeiroTest, CommandLineSendsABatchNotYetSentAndAResendNamesItsFile)
{
    QString saida;
    ASSERT_EQ(executa(u"1001"_qs, saida), 0) << saida.toStdString();
    const QString nome = nomeDoLote1001();
    EXPECT_EQ(executa(u"1001"_qs, saida), 3) << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"O pagamento eletrônico 1001 já foi enviado por outra geração de remessa, no arquivo "_qs
                               + nome + u"!"_qs))
        << saida.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome + u".REM"_qs});

    EXPECT_EQ(executa(u"1001"_qs, saida, u"ex_gera_pagamento_eletronico_itau"_qs, {u"--reenvio"_qs, u"PG010199"_qs}), 3);
    EXPECT_TRUE(saida.contains(u"no arquivo "_qs + nome + u"!"_qs)) << saida.toStdString();
    EXPECT_EQ(executa(u"1001"_qs, saida, u"ex_gera_pagamento_eletronico_itau"_qs, {u"--reenvio"_qs, nome}), 0)
        << saida.toStdString();
    const QString novo = nomeDoLote1001();
    EXPECT_NE(novo, nome);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{nome + u".REM"_qs, novo + u".REM"_qs}));
}

// Two hosts send the same batch from the command line, the second started a
// little later each round (before, during or after the first one's commit):
// one file, the batch names it, and the other host is refused.
TEST_F(HospedeiroTest, TwoHostsSendingOneBatchFromTheCommandLineWriteOneFile)
{
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        novaRodada();
        std::array<testsupport::HostRun, 2> runs;
        std::vector<std::thread> clerks;
        for (int i = 0; i < 2; ++i)
            clerks.emplace_back([this, &runs, i, rodada] {
                if (i == 1)
                    std::this_thread::sleep_for(std::chrono::milliseconds(25 * (rodada % 10)));
                runs[size_t(i)].exitCode = executa(u"1001"_qs, runs[size_t(i)].out);
            });
        for (std::thread &t : clerks)
            t.join();
        const QString nome = nomeDoLote1001();
        ASSERT_FALSE(nome.isEmpty());
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome + u".REM"_qs});
        EXPECT_EQ(runs[0].exitCode + runs[1].exitCode, 3) << runs[0].out.toStdString() << runs[1].out.toStdString();
        if (HasFailure())
            break;
    }
}

// A run killed after naming its file in folder A; another clerk sends the
// batch from folder B; a later run in A settles what the killed run left by
// the batch's stored file: the batch went in B's file, so A's goes, and the
// clerk reads where the batch was sent.
TEST_F(HospedeiroTest, AKilledRunsFileGoesWhenTheBatchWasSentFromAnotherFolder)
{
    ConexaoDoTeste trava, teste;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VALTRINO_PASSWORD"_qs, QString::fromStdString(testsupport::demoPassword()));
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    const QString nomeHoje = u"PG"_qs + QDate::currentDate().toString(u"ddMM"_qs) + u"00.REM"_qs;
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE(rodada);
        novaRodada();
        remessaEm(pasta);
        trava.valor("BEGIN");
        trava.valor("SELECT 1 FROM kavro_fin.parametro_pagamento_eletronico WHERE sequencial_conta_corrente = 1 FOR UPDATE");
        QProcess morto;
        morto.setProcessEnvironment(env);
        morto.start(QStringLiteral(VALTRINO_HOST_EXE),
                    {u"--lib"_qs, QStringLiteral(VALTRINO_LIB), u"--server"_qs, testsupport::hostServer(), u"--user"_qs,
                     u"ANA"_qs, u"--export"_qs, u"ex_gera_pagamento_eletronico_itau"_qs, u"--lote"_qs, u"1001"_qs});
        ASSERT_TRUE(morto.waitForStarted());
        EXPECT_TRUE(teste.espera("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE "
                                 "'%SEQUENCIAL_PAGA_ELETRONICO%'",
                                 u"1"_qs));
        morto.kill();
        morto.waitForFinished();
        trava.valor("ROLLBACK");
        ASSERT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the file and its journal

        QString saida;
        remessaEm(outraPasta);
        ASSERT_EQ(executa(u"1001"_qs, saida), 0) << saida.toStdString();
        const QString enviado = QDir(outraPasta.path()).canonicalPath() + u'/' + nomeHoje;
        EXPECT_EQ(valor(u"SELECT arquivo_remessa FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 1001"_qs),
                  enviado);

        remessaEm(pasta);
        EXPECT_EQ(executa(u"1001"_qs, saida), 3) << saida.toStdString(); // sent: refused, after the folder is settled
        EXPECT_TRUE(saida.contains(u"O arquivo "_qs + pasta.filePath(nomeHoje)
                                   + u", de uma geração de remessa interrompida, foi removido: o pagamento eletrônico "
                                     "1001 foi enviado no arquivo "_qs
                                   + enviado + u"."_qs))
            << saida.toStdString();
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(QDir(outraPasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nomeHoje});
        if (HasFailure())
            break;
    }
    remessaEm(pasta);
}

// The host's payment window lists the batches of the chosen situation.
TEST_F(HospedeiroTest, PaymentWindowListsTheBatchesOfTheSituationAndTheLayout)
{
    PGconn *conexao = PQconnectdb(testsupport::connectionString("ANA", testsupport::demoPassword()).c_str());
    ASSERT_EQ(PQstatus(conexao), CONNECTION_OK);
    {
        const auto lotesDe = [](HostPaymentDialog &janela) {
            QStringList lotes;
            for (int l = 0; l < janela.Grade()->rowCount(); ++l)
                lotes << janela.Grade()->item(l, 0)->text();
            return lotes.join(u',');
        };
        const auto bancosDe = [](HostPaymentDialog &janela) {
            QStringList bancos;
            for (int l = 0; l < janela.Grade()->rowCount(); ++l)
                bancos << janela.Grade()->item(l, 3)->text();
            bancos.removeDuplicates();
            return bancos.join(u',');
        };
        // Only the batches the chosen layout writes: Itaú's, Bradesco PagFor's;
        // the generic CNAB 240 takes every bank set to it.
        HostPaymentDialog itau(conexao, u"ex_gera_pagamento_eletronico_itau"_qs);
        EXPECT_TRUE(lotesDe(itau).startsWith(u"1001,1002"_qs)) << lotesDe(itau).toStdString();
        EXPECT_EQ(bancosDe(itau), u"341"_qs);
        EXPECT_EQ(itau.SequencialPagamento(), u"1001"_qs);
        // The total with the Brazilian separators.
        EXPECT_EQ(itau.Grade()->item(0, 5)->text(), u"16.035,14"_qs);
        HostPaymentDialog pagfor(conexao, u"ex_gera_pagamento_eletronico_bradesco"_qs);
        EXPECT_TRUE(lotesDe(pagfor).contains(u"2201,2202"_qs)) << lotesDe(pagfor).toStdString();
        EXPECT_EQ(bancosDe(pagfor), u"237"_qs);
        HostPaymentDialog generico(conexao, u"ex_gera_pagamento_eletronico_cnab240"_qs);
        for (const char16_t *lote : {u"1001", u"1101", u"1103", u"2101", u"2501"})
            EXPECT_TRUE(lotesDe(generico).split(u',').contains(QString::fromUtf16(lote))) << lotesDe(generico).toStdString();
        EXPECT_FALSE(lotesDe(generico).split(u',').contains(u"2201"_qs));
        testsupport::execAdmin("UPDATE kavro_fin.pagamento_eletronico SET situacao = 'E' WHERE sequencial_pagamento = 1101;");
        generico.Situacao()->setCurrentIndex(1);
        EXPECT_TRUE(generico.Grade()->findItems(u"1101"_qs, Qt::MatchExactly).size() == 1);
        EXPECT_TRUE(generico.Grade()->findItems(u"1001"_qs, Qt::MatchExactly).isEmpty());
    }
    PQfinish(conexao);
}

// On screen the clerk sends the batch as the list showed it: a batch another
// clerk sent after the list was read is refused, naming that clerk's file,
// although the host reads the batch's row again before it calls the export.
TEST_F(HospedeiroTest, PaymentWindowSendsTheBatchAsListedAndABatchSentMeanwhileIsRefused)
{
    PGconn *conexao = PQconnectdb(testsupport::connectionString("ANA", testsupport::demoPassword()).c_str());
    ASSERT_EQ(PQstatus(conexao), CONNECTION_OK);
    {
        HostPaymentDialog lista(conexao, u"ex_gera_pagamento_eletronico_itau"_qs);
        ASSERT_EQ(lista.SequencialPagamento(), u"1001"_qs);
        testsupport::execAdmin("UPDATE kavro_fin.pagamento_eletronico SET situacao = 'E', nome_arquivo = 'PG171207'"
                               " WHERE sequencial_pagamento = 1001;");
        HostPaymentWindow janela(conexao, lista.SequencialPagamento());
        janela.ComoListado(lista.SituacaoListada(), lista.NomeArquivoListado());
        pagamento = janela.Q_Pagamento();
        EXPECT_EQ(pagamento.texto(u"SITUACAO"_qs), u"A"_qs);
        parametro = janela.Q_Parametro();
        FonteItensBanco itens(db, janela.SQLArquivo(), pagamento);
        BaseRemessaBanco base(db);
        const PedidoRemessa pedido{LeiauteItau(), pagamento, &*parametro, itens, base, tela, CpfValido, CnpjValido, Agora};
        EXPECT_THROW(GeraPagamentoEletronico(pedido), Abort);
        EXPECT_EQ(tela.mensagens, QStringList{u"erro: O pagamento eletrônico 1001 já foi enviado por outra geração de "
                                              "remessa, no arquivo PG171207!\rNenhum arquivo foi gravado."_qs});
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    PQfinish(conexao);
}

// On screen, the other name the library asks for when the proposed file
// exists is a new file: the dialog takes a name that does not exist yet.
TEST(HostPaymentCarrierScreenTest, FileDialogTakesANewName)
{
    QTemporaryDir pasta;
    const QString proposto = pasta.filePath(u"PG171200.REM"_qs);
    QFile existente(proposto);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    const QString novo = pasta.filePath(u"PG171201.REM"_qs);
    int vezes = 0;
    QTimer responde;
    QObject::connect(&responde, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *caixa = qobject_cast<QMessageBox *>(modal)) {
            caixa->done(0); // an open dialog's "file not found"
        } else if (auto *dialogo = qobject_cast<QFileDialog *>(modal)) {
            // The folder is listed in the background, and the listing selects
            // the proposed file once it arrives: type the new name until it stays.
            if (++vezes > 100) {
                dialogo->reject();
                return;
            }
            if (auto *nome = dialogo->findChild<QLineEdit *>(u"fileNameEdit"_qs))
                nome->setText(QFileInfo(novo).fileName());
            if (vezes > 5 && dialogo->selectedFiles() == QStringList{novo})
                QMetaObject::invokeMethod(dialogo, "accept");
        }
    });
    responde.start(20);
    HostPaymentCarrierScreen tela;
    EXPECT_EQ(tela.OpenDialog1(proposto), novo);
}

} // namespace teste_remessa
