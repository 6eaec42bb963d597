// The export tables of both product libraries walked through valtrino-host:
// every row runs on its demo input and gives its kind's expected outcome, and
// DBSync and LibExit of each library run in a scripted session. A row added
// to a library's table without a demo input here fails.
#include "host/HostExports.h"
#include "host_api/PontoVendaNFCe.h"
#include "host/HostLibrary.h"
#include "host/HostSession.h"
#include "testsupport/HostProcess.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The matrix printer's output folder of the host runs.
QTemporaryDir &PastaMatricial()
{
    static QTemporaryDir pasta;
    return pasta;
}

testsupport::HostRun executaHospedeiro(const QString &biblioteca, const QStringList &argumentos)
{
    return testsupport::runHost(QStringLiteral(VALTRINO_HOST_EXE),
                                QStringList{QStringLiteral("--lib"), biblioteca, QStringLiteral("--server"),
                                            testsupport::hostServer(), QStringLiteral("--user"), QStringLiteral("ANA")}
                                    + argumentos,
                                {{QStringLiteral("VALTRINO_IMPRESSORA_MATRICIAL_PASTA"), PastaMatricial().path()},
                                 {QStringLiteral("VALTRINO_IMPRESSORA_MATRICIAL"), QString()}});
}

// The demo input of each export: the demo batch of a payment layout
// (db/310, 320, 330), a return file of payments/returns/tests/data for a
// return reader, nothing for a window (shown without mode), the caption of a
// window opened by name.
const std::map<QString, QString> EntradaDemo = {
    {"ex_gera_pagamento_eletronico_itau", "1001"},
    {"ex_gera_pagamento_eletronico_cnab240", "1101"},
    {"ex_gera_pagamento_eletronico_brasil", "2101"},
    {"ex_gera_pagamento_eletronico_bradescocnab240", "2201"},
    {"ex_gera_pagamento_eletronico_real", "2301"},
    {"ex_gera_pagamento_eletronico_santander", "2401"},
    {"ex_gera_pagamento_eletronico_hsbc", "2501"},
    {"ex_gera_pagamento_eletronico_citibank", "3301"},
    {"ex_gera_pagamento_eletronico_safra", "3311"},
    {"ex_gera_pagamento_eletronico_bradesco", "3321"},
    {"ex_gera_pagamento_eletronico_unibanco", "3331"},
    {"ex_processar_retorno_bradesco", "pagfor_pagamentos.ret"},
    {"ex_processar_retorno_bradescocnab240", "cnab240_bradesco.ret"},
    {"ex_processar_retorno_brasil", "cnab240_brasil.ret"},
    {"ex_processar_retorno_cnab240", "cnab240_febraban.ret"},
    {"ex_processar_retorno_hsbc", "hsbc_pagamentos.ret"},
    {"ex_processar_retorno_itau", "itau_pagamentos.ret"},
    {"ex_processar_retorno_real", "cnab240_real.ret"},
    {"ex_processar_retorno_safra", "safra.ret"},
    {"ex_processar_retorno_santander", "santander.ret"},
    {"ex_processar_retorno_unibanco", "unibanco.ret"},
    {"Ex_ParametroFinanceiro", ""},
    {"ex_impressao_boleto_menqarv", "4711"},
    {"ex_imprime_boletos_nota_saida_banco_do_brasil", "4711"},
    {"ex_imprime_boletos_nota_saida_bradesco", "4711"},
    {"ex_imprime_boletos_nota_saida_vestrumal", "4711"},
    {"ex_imprime_boletos_nota_saida_real", "4711"},
    {"ex_impressao_duplicata_gallowmark", "4711"},
    {"ex_impressao_duplicata_dorlevita", "4711"},
    {"ex_aprovacaotitulopagar", ""},
    {"ex_impressao_cheque_ostrile", ""},
    {"ex_edoc_nfe", "833001"},
    {"ex_edoc_ordem_compra", "8331"},
    {"ex_edoc_romaneio", "1"},
    {"ex_janela_titulo_pagar", "Título a Pagar"},
    {"ex_janela_titulo_receber", "Títulos a Receber"},
    {"ex_janela_banco", "Banco"},
    {"ex_janela_movimento_bancario", "Movimento de Contas"},
    {"ex_janela_transferencia_bancaria", "Transferência Bancária"},
    {"ex_janela_recebimento_titulo", "Liquidação de Títulos"},
    {"ex_janela_entidade", "Entidade"},
    {"ex_janela_instrucao_titulo", "Instruções"},
    {"ex_janela_monitoramento_viagens", "Integração Monitoramento de Viagens"},
    {"ex_janela_layout_nota_fiscal", "Layout Nota Fiscal"},
    {"ex_janela_nota_entrada", "Notas Entrada"},
    {"ex_janela_aprovacao_compra", "Aprovação de Compra"},
    {"ex_edoc_cte", "1"},
    {"ex_edoc_nfse", "848001"},
    {"ex_edoc_mdfe", "846002"},
    {"ex_edoc_viagem", "1"},
    {"ex_pdv_nfce", "1"},
    {"ex_pdv_sat", "2"},
};

HostLogin login()
{
    HostLogin l;
    l.server = testsupport::hostServer();
    l.user = QStringLiteral("ANA");
    l.password = QString::fromStdString(testsupport::demoPassword());
    l.company = 1;
    return l;
}

// One row of a library's table run through the host, checked by its kind.
void ConfereExportacao(const QString &biblioteca, const ExportacaoBiblioteca &linha, const QString &pastaRemessa)
{
    const QString nome = QString::fromLatin1(linha.nome);
    SCOPED_TRACE(nome.toStdString());
    const auto demo = EntradaDemo.find(nome);
    ASSERT_NE(demo, EntradaDemo.end()) << "exportação sem entrada de demonstração neste teste";
    switch (linha.tipo) {
    case TipoExportacao::ArquivoPagamento: {
        const QString lote = demo->second;
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--export"), nome, QStringLiteral("--lote"), lote});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
        // The batch is marked as sent with the file's name, and the file is
        // in the remittance folder under that name.
        HostSession sessao(login());
        const QStringList lido = sessao.exec("SELECT situacao || '/' || nome_arquivo FROM kavro_fin.v_pagamento_eletronico "
                                             "WHERE sequencial_pagamento = $1::numeric",
                                             {lote})
                                     .split(u'/');
        ASSERT_EQ(lido.size(), 2);
        EXPECT_EQ(lido[0], QStringLiteral("E"));
        const QStringList arquivos = QDir(pastaRemessa).entryList({lido[1] + QStringLiteral(".*")}, QDir::Files);
        ASSERT_EQ(arquivos.size(), 1) << lido[1].toStdString();
        EXPECT_TRUE(e.out.contains(QDir(pastaRemessa).filePath(arquivos[0]))) << e.out.toStdString();
        break;
    }
    case TipoExportacao::RetornoPagamento: {
        const QString arquivo = QStringLiteral(VALTRINO_RETURN_DATA "/") + demo->second;
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--export"), nome, QStringLiteral("--arquivo"), arquivo});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
        // The window with at least one row read from the file.
        const QStringList linhas = e.out.trimmed().split(u'\n');
        ASSERT_GE(linhas.size(), 6) << e.out.toStdString();
        EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Label8: ")));
        EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("Sem pagamento: ")));
        EXPECT_TRUE(linhas[4].startsWith(QStringLiteral("ID|SITUACAO|")));
        break;
    }
    case TipoExportacao::Janela: {
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--export"), nome, QStringLiteral("--modeless")});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
        EXPECT_TRUE(e.out.contains(nome + QStringLiteral(": janela aberta."))) << e.out.toStdString();
        break;
    }
    case TipoExportacao::JanelaRegistro: {
        // By its name, as --window names it, at the window's own start (the
        // scripted host closes the window it shows).
        const QString janela = nome.mid(int(qstrlen(PREFIXO_EXPORTACAO_JANELA)));
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--window"), janela});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
        EXPECT_TRUE(e.out.contains(nome + QStringLiteral(": janela exibida e fechada.\nExibido: ") + demo->second))
            << e.out.toStdString();
        // Modeless, left open: LibExit and the unload free it, and the host
        // ends cleanly.
        const testsupport::HostRun semModo = executaHospedeiro(biblioteca, {QStringLiteral("--window"), janela, QStringLiteral("--modeless")});
        EXPECT_EQ(semModo.exitCode, 0) << semModo.err.toStdString() << semModo.out.toStdString();
        EXPECT_TRUE(semModo.out.contains(nome + QStringLiteral(": janela aberta."))) << semModo.out.toStdString();
        break;
    }
    case TipoExportacao::BoletoMatricial: {
        // The demo invoice's boletos go to the printer's folder (the host's
        // setting), and its titles are numbered and marked printed.
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--export"), nome, QStringLiteral("--nota"), demo->second});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
        const qsizetype at = e.out.indexOf(QStringLiteral("Boletos impressos: "));
        ASSERT_GE(at, 0) << e.out.toStdString();
        const QString arquivo = e.out.mid(at + 19).section(u'\n', 0, 0).trimmed();
        EXPECT_TRUE(QFileInfo(arquivo).isFile()) << arquivo.toStdString();
        HostSession sessao(login());
        EXPECT_EQ(sessao.exec("SELECT string_agg(situacao, '' ORDER BY sequencial_titulo_receber) FROM kavro_fin.titulo_receber "
                              "WHERE sequencial_titulo_receber BETWEEN 68001 AND 68003", {}),
                  QStringLiteral("III"));
        break;
    }
    case TipoExportacao::DuplicataMatricial: {
        // The demo invoice's duplicatas go to the printer's folder and are
        // marked issued (the second form prints them again, already issued).
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--export"), nome, QStringLiteral("--nota"), demo->second});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
        const qsizetype at = e.out.indexOf(QStringLiteral("Duplicatas impressas: "));
        ASSERT_GE(at, 0) << e.out.toStdString();
        EXPECT_TRUE(QFileInfo(e.out.mid(at + 22).section(u'\n', 0, 0).trimmed()).isFile()) << e.out.toStdString();
        HostSession sessao(login());
        EXPECT_EQ(sessao.exec("SELECT string_agg(situacao_duplicata, '' ORDER BY sequencial_titulo_receber) "
                              "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 68001 AND 68003", {}),
                  QStringLiteral("III"));
        break;
    }
    case TipoExportacao::GerenciadorEdoc: {
        // The manager on the demo document; the scripted host closes the
        // window it shows.
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--export"), nome, QStringLiteral("--id"), demo->second});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
        EXPECT_TRUE(e.out.contains(nome + QStringLiteral(": janela exibida e fechada."))) << e.out.toStdString();
        EXPECT_TRUE(e.out.contains(QStringLiteral("Exibido: Gerenciador e-Doc"))) << e.out.toStdString();
        break;
    }
    case TipoExportacao::PontoVenda: {
        // The demo coupon over a point-of-sale connection of the host's own
        // (the demo gateway is not running here: the fita tells the failure).
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--pos"), nome.mid(int(qstrlen(PREFIXO_EXPORTACAO_PDV))),
                                                                      QStringLiteral("--cupom"), demo->second});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString() << e.out.toStdString();
        EXPECT_TRUE(e.out.contains(nome + QStringLiteral(": cupom ") + demo->second)) << e.out.toStdString();
        EXPECT_TRUE(e.out.contains(QStringLiteral("Fita [preto]: Término do Envio da NFCe a SEFAZ"))
                    || e.out.contains(QStringLiteral("Fita [preto]: Término do Envio da CFe ao SAT")))
            << e.out.toStdString();
        break;
    }
    default:
        FAIL() << "tipo de exportação que o hospedeiro não chama";
    }
}

TEST(TabelaExportacoes, CadaExportacaoDasDuasBibliotecasRodaPeloHospedeiro)
{
    QTemporaryDir pasta;
    testsupport::execAdmin("UPDATE kavro_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '" +
                           pasta.path().toStdString() + "/'");
    QSet<QString> vistas;
    int pontosDeEntrada = 0;
    for (const QString &biblioteca : {QStringLiteral(VALTRINO_LIB), QStringLiteral(VALTRINO_2_LIB)}) {
        SCOPED_TRACE(biblioteca.toStdString());
        HostLibrary carregada(biblioteca);
        for (const ExportacaoBiblioteca &linha : carregada.exportTable()) {
            const QString nome = QString::fromLatin1(linha.nome);
            EXPECT_FALSE(vistas.contains(nome)) << "repetida: " << linha.nome;
            vistas.insert(nome);
            EXPECT_TRUE(carregada.hasExport(nome)) << linha.nome;
            EXPECT_NE(hostRunner(linha.tipo), nullptr) << linha.nome;
            ConfereExportacao(biblioteca, linha, pasta.path());
        }
        // DBSync and LibExit of the library, in a scripted session.
        const testsupport::HostRun e = executaHospedeiro(biblioteca, {QStringLiteral("--demo")});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
        EXPECT_TRUE(e.out.contains(QStringLiteral("linhas *BDE* que ficaram na sessão: 0"))) << e.out.toStdString();
        EXPECT_TRUE(e.out.contains(QStringLiteral("LibExit chamado e biblioteca descarregada."))) << e.out.toStdString();
        pontosDeEntrada += 2;
    }
    // No demo input is left for an export that no table has any more.
    for (const auto &[nome, entrada] : EntradaDemo)
        EXPECT_TRUE(vistas.contains(nome)) << nome.toStdString();
    EXPECT_EQ(vistas.size() + pontosDeEntrada, qsizetype(EntradaDemo.size()) + 4);
}

// A window opened as the ERP's other modules open it: on a record by its key,
// read-only or to change; a key the window does not take, a mode it does not
// know and a record the user may not see are told.
TEST(TabelaExportacoes, JanelaPeloNomeComEmpresaChaveEModo)
{
    const struct {
        QStringList argumentos;
        int saida;
        const char *esperado; // in the output (the error output when saida is 1)
    } casos[] = {
        {{"--window", "titulo_pagar", "--key", "5920", "--mode", "consulta"}, 0, "Exibido: Título Pagar Detalhe"},
        {{"--window", "titulo_pagar", "--key", "5920"}, 0, "Exibido: Título Pagar Detalhe"},
        {{"--window", "titulo_pagar", "--key", "99999999", "--mode", "consulta"},
         0,
         "O título a pagar 99999999 não está entre os títulos que você pode consultar."},
        {{"--window", "titulo_pagar", "--company", "2", "--key", "5920", "--mode", "consulta"},
         0,
         "O título a pagar 5920 não está entre os títulos que você pode consultar."},
        {{"--window", "titulo_receber", "--key", "6401", "--mode", "consulta"}, 0, "Exibido: Detalhes do Título a Receber"},
        {{"--window", "entidade", "--key", "6451", "--mode", "consulta"}, 0, "Exibido: Entidade Detalhe"},
        {{"--window", "entidade", "--key", "99999999"}, 0, "A entidade 99999999 não está cadastrada."},
        {{"--window", "monitoramento_viagens", "--key", "4501"}, 0, "Exibido: Integração Monitoramento de Viagens"},
        {{"--window", "monitoramento_viagens", "--key", "4501", "--mode", "consulta"},
         1,
         "A janela monitoramento_viagens não abre em consulta."},
        {{"--window", "nota_entrada", "--key", "9111", "--mode", "consulta"}, 0, "Exibido: Detalhes Nota Entrada"},
        {{"--window", "nota_entrada", "--key", "9111"}, 0, "Exibido: Detalhes Nota Entrada"},
        {{"--window", "nota_entrada", "--key", "99999999"}, 0, "A nota fiscal de entrada 99999999 não está cadastrada."},
        {{"--window", "banco", "--key", "341"}, 1, "A janela banco não abre um registro pela chave"},
        {{"--window", "titulo_pagar", "--key", "5920", "--mode", "apaga"}, 1, "Modo inválido: apaga"},
        {{"--window", "titulo_pagar", "--mode", "consulta"}, 1, "O modo consulta pede a chave do registro"},
        {{"--window", "titulo_pagar", "--key", "abc"}, 1, "Chave inválida para a janela titulo_pagar: abc"},
        {{"--window", "nenhuma"}, 1, "A biblioteca não exporta ex_janela_nenhuma."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        const testsupport::HostRun e = executaHospedeiro(QStringLiteral(VALTRINO_LIB), c.argumentos);
        EXPECT_EQ(e.exitCode, c.saida) << e.err.toStdString() << e.out.toStdString();
        const QString &onde = c.saida == 0 ? e.out : e.err;
        EXPECT_TRUE(onde.contains(QString::fromUtf8(c.esperado))) << e.out.toStdString() << e.err.toStdString();
    }
}

} // namespace
