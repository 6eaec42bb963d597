#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "platform/ui/RichEdit.h"

#include <gtest/gtest.h>

// The NFS-e row of the manager against the stand-in gateway, on the demo
// service invoices of db/848: 848001..848003 of company 1 (São Paulo) and
// 848011..848013 of company 8 (TORVELA).

namespace {

class NFSeGerenciadorTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        executa(u"UPDATE kavro_nfe.parametros SET edoc_host = '127.0.0.1', edoc_porta = %1, edoc_grupo = '%2',"
                " edoc_usuario = '%3', edoc_senha = '%4', edoc_delimitador = '|' WHERE codigo_empresa = 8"_qs
                    .arg(gateway.port())
                    .arg(Grupo, Usuario, Senha));
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal BETWEEN 848001 AND 848013"_qs);
        executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 101, serie = '1' WHERE id_nota_fiscal = 848001"_qs);
    }

    QString situacao(int id) { return valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %1"_qs.arg(id)); }

    // The manager on `ids` (IN-list 30), all of them ticked as listed;
    // `acao` runs while it shows. The key window's RPS numbers are kept.
    void naJanela(const QList<int> &ids, const std::function<void(TF_eDoc &)> &acao)
    {
        ExcluiClausulaIn(30);
        for (int id : ids)
            InsereClausulaIn(30, Variant(id));
        TF_eDoc *w = novaJanela();
        w->abrirChaveNFSe = [this](const QString &rps) { chaves << rps; };
        janela = [&](Form *f) {
            if (f == w)
                acao(*w);
            return ModalResult::Cancel;
        };
        w->gerenciarNFSe(30);
        log = w->RichProgresso->toPlainText();
        linhas = linhasDoLog(*w->RichProgresso);
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }

    // The requests to the NFS-e module's `operacao`, their fields (body and
    // query) by lower-case name.
    QList<QMap<QString, QString>> pedidos(const QByteArray &operacao) const { return pedidosGateway("/nfse/" + operacao); }
    QStringList lote() const
    {
        const auto envios = pedidos("envia");
        return envios.isEmpty() ? QStringList() : envios.last().value(u"arquivo"_qs).split(u"\r\n"_qs);
    }

    QStringList chaves;
    QString log;
    QStringList linhas; // the log's lines with their colours
};

TEST_F(NFSeGerenciadorTeste, LotePadraoEnviadoResolvidoEAutorizado)
{
    QString ambiente;
    naJanela({848001, 848002, 848003}, [&](TF_eDoc &w) {
        w.btnAtualizaStatus->Click();
        ambiente = w.lblAmbiente->Caption();
        w.btnEnvia->Click();
    });
    // The environment as the gateway's NFS-e status tells it.
    EXPECT_EQ(ambiente, u"2 - Homologação"_qs);
    EXPECT_FALSE(pedidos("status").isEmpty());
    const QStringList texto = lote();
    ASSERT_GE(texto.size(), 4);
    EXPECT_EQ(texto.mid(0, 4), (QStringList{u"formato=tx2"_qs, u"padrao=TecnoNFSe"_qs, u"nomecidade=São Paulo"_qs, u"INCLUIRRPS"_qs}));
    EXPECT_EQ(texto.count(u"INCLUIRRPS"_qs), 3);
    for (int id : {848001, 848002, 848003})
        EXPECT_EQ(situacao(id), u"A"_qs) << id << log.toStdString();
    // One key window per reply line, a resolve naming the town, a consult by handle.
    EXPECT_EQ(chaves.size(), 3);
    const auto resolves = pedidos("resolve");
    ASSERT_EQ(resolves.size(), 3);
    EXPECT_EQ(resolves.first().value(u"nomecidade"_qs), u"TorvelaSP"_qs);
    int porHandle = 0;
    for (const auto &c : pedidos("consulta"))
        porHandle += c.value(u"filtro"_qs).startsWith(u"handle="_qs) ? 1 : 0;
    EXPECT_EQ(porHandle, 3);
    EXPECT_TRUE(log.contains(u"NFSe 101 adicionada ao lote."_qs)) << log.toStdString();
}

// An authorised NFS-e printed on the gateway's printer by its town, RPS
// number and series; the NFS-e tab's print and preview take the NFS-e
// module's requests.
TEST_F(NFSeGerenciadorTeste, ImpressaoPeloRps)
{
    naJanela({848001}, [](TF_eDoc &w) {
        w.btnEnvia->Click();
        w.btnImprime->Click();
    });
    ASSERT_EQ(situacao(848001), u"A"_qs) << log.toStdString();
    const auto impressoes = pedidos("imprime");
    ASSERT_EQ(impressoes.size(), 1) << log.toStdString();
    EXPECT_EQ(impressoes[0].value(u"nomecidade"_qs), u"São Paulo"_qs);
    EXPECT_EQ(impressoes[0].value(u"numrps"_qs), u"101"_qs);
    EXPECT_EQ(impressoes[0].value(u"serierps"_qs), u"1"_qs);
    EXPECT_EQ(impressoes[0].value(u"modoimpressao"_qs), u"Impressora"_qs);
    EXPECT_TRUE(mensagens.contains(u"Documentos impressos na impressora padrão!"_qs)) << mensagens.join(u'\n').toStdString();
    // The print tells the gateway whether the printout shows the taxable unit.
    int unidade = 0;
    for (const auto &m : pedidosGateway("/nfe/modo"))
        unidade += m.contains(u"imprimirunidadetributada"_qs) ? 1 : 0;
    EXPECT_EQ(unidade, 1);
}

TEST_F(NFSeGerenciadorTeste, LoteTorvelaSemPadrao)
{
    naJanela({848013}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    const QStringList texto = lote();
    ASSERT_GE(texto.size(), 3);
    EXPECT_EQ(texto.mid(0, 3), (QStringList{u"formato=tx2"_qs, u"nomecidade=TORVELA"_qs, u"INCLUIRRPS"_qs}));
    EXPECT_EQ(texto.count(u"INCLUIRFATURA"_qs), 2);
    EXPECT_EQ(texto.count(u"INCLUIRSERVICO"_qs), 2);
    EXPECT_EQ(situacao(848013), u"A"_qs) << log.toStdString();
}

TEST_F(NFSeGerenciadorTeste, LinhaSemHandleEncerraALeitura)
{
    StandInGateway::Roteiro semHandle;
    semHandle.nfseSemHandle = true;
    gateway.roteiro(u"848001"_qs, semHandle);
    naJanela({848001, 848002}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    // Neither line is handled: the first ends the reading.
    EXPECT_EQ(situacao(848001), u"P"_qs);
    EXPECT_EQ(situacao(848002), u"P"_qs);
    EXPECT_TRUE(chaves.isEmpty());
    EXPECT_TRUE(pedidos("resolve").isEmpty());
}

TEST_F(NFSeGerenciadorTeste, RpsJaExistenteConsultadoPorRpsESerie)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 12, serie = '1' WHERE id_nota_fiscal = 848001"_qs);
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    ASSERT_EQ(situacao(848001), u"A"_qs) << log.toStdString();
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 848001"_qs);
    chaves.clear();
    gateway.clearRequests();
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    bool consultouPorRps = false;
    for (const auto &c : pedidos("consulta"))
        consultouPorRps = consultouPorRps || c.value(u"filtro"_qs) == u"cnpj=11222333000181 and nrps=12 and serie=1"_qs;
    EXPECT_TRUE(consultouPorRps) << log.toStdString();
    EXPECT_TRUE(chaves.isEmpty());
    EXPECT_TRUE(pedidos("resolve").isEmpty());
    EXPECT_EQ(situacao(848001), u"A"_qs) << log.toStdString();
}

// An RPS number another invoice of the company uses is refused before
// anything is sent, and the invoice stays in editing.
TEST_F(NFSeGerenciadorTeste, RpsUsadoPorOutraNotaRecusadoAntesDeEnviar)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 101, serie = '1' WHERE id_nota_fiscal = 848002"_qs);
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 102 WHERE id_nota_fiscal = 848002"_qs);
    EXPECT_TRUE(log.contains(u"Atenção! O RPS 101 da série 1 já é usado por outra nota fiscal da empresa (id 848002)"_qs))
        << log.toStdString();
    EXPECT_TRUE(pedidos("envia").isEmpty());
    EXPECT_EQ(situacao(848001), u"D"_qs);
    EXPECT_EQ(situacao(848002), u"D"_qs);
}

// The gateway answers for a document that is not of the batch (its RPS kept
// with company 8's integration id): told in red, applied to nothing; the
// same in the resolve's consult by RPS.
TEST_F(NFSeGerenciadorTeste, RetornoDeOutroDocumentoNaoEGravado)
{
    gateway.guardaNFSe(u"11222333000181"_qs, u"101"_qs, u"1"_qs, u"848011"_qs);
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    EXPECT_EQ(situacao(848001), u"P"_qs) << log.toStdString();
    EXPECT_EQ(situacao(848011), u"D"_qs);
    EXPECT_TRUE(log.contains(u"NFSe 101: o Manager e-Doc não deu a situação final (desconhecido: a linha do Manager e-Doc é de outra "
                             "integração (848011))"_qs))
        << log.toStdString();

    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal = 848002"_qs);
    gateway.guardaNFSe(u"11222333000181"_qs, u"102"_qs, u"1"_qs, u"848012"_qs);
    naJanela({848002}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(situacao(848002), u"P"_qs) << log.toStdString();
    EXPECT_EQ(situacao(848012), u"D"_qs);
    EXPECT_TRUE(log.contains(u"NFSe 102: o Manager e-Doc não deu a situação final (desconhecido: a linha do Manager e-Doc é de outra "
                             "integração (848012))"_qs))
        << log.toStdString();
}

// The gateway takes the RPS and a front proxy answers 504: the invoice
// stays P for the resolve.
TEST_F(NFSeGerenciadorTeste, EnvioSemRespostaFicaEmProcessamento)
{
    gateway.falhaNaProxima(u"nfse/envia"_qs, Proxy504());
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    EXPECT_EQ(situacao(848001), u"P"_qs) << log.toStdString();
    EXPECT_TRUE(log.contains(u"NFSe 101: o Manager e-Doc não deu a situação final (desconhecido: Erro HTTP 504"_qs))
        << log.toStdString();
    EXPECT_TRUE(gateway.temDocumento(u"848001"_qs));
}

TEST_F(NFSeGerenciadorTeste, ResolveEmDuasConsultas)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal IN (848002, 848003)"_qs);
    // 848002 is at the gateway without its integration id; 848003 not at all.
    gateway.guardaNFSeSemIntegracao(u"11222333000181"_qs, u"102"_qs, u"1"_qs);
    naJanela({848002, 848003}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(situacao(848002), u"A"_qs) << log.toStdString();
    EXPECT_EQ(situacao(848003), u"D"_qs);
    EXPECT_TRUE(log.contains(u"Consultando segunda tentativa......"_qs));
    EXPECT_TRUE(log.contains(u"  NFSe não localizada, envie-a novamente..."_qs));
    QStringList filtros;
    for (const auto &c : pedidos("consulta"))
        filtros << c.value(u"filtro"_qs);
    EXPECT_EQ(filtros, (QStringList{u"idintegracao=848002"_qs, u"cnpj=11222333000181 and nrps=102 and serie=1"_qs,
                                    u"idintegracao=848003"_qs, u"cnpj=11222333000181 and nrps=103 and serie=1"_qs}));
}

// States the town hall has not finished and consults that tell nothing:
// after the send and after each resolve the invoice stays in processing,
// nothing is discarded at the gateway, and a red line names it. Once the
// consult answers, the resolve applies it.
TEST_F(NFSeGerenciadorTeste, SemDesfechoDoGatewayFicaEmProcessamento)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 102, serie = '1' WHERE id_nota_fiscal = 848002"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET numero_documento = 103, serie = '1' WHERE id_nota_fiscal = 848003"_qs);
    struct Caso {
        int id;
        QString numero;
        QString situacao;
        QString motivo;
        bool consultaVazia;
    };
    const QList<Caso> casos = {
        {848001, u"101"_qs, u"REGISTRADA"_qs, u"RPS registrado, aguardando processamento da prefeitura"_qs, false},
        {848002, u"102"_qs, u"PENDENTE"_qs, u"Aguardando a prefeitura"_qs, false},
        {848003, u"103"_qs, u"AUTORIZADA"_qs, u"Autorizado"_qs, true},
    };
    for (const Caso &c : casos) {
        StandInGateway::Roteiro r;
        r.situacao = c.situacao;
        r.motivo = c.motivo;
        r.nfseConsultaVazia = c.consultaVazia;
        gateway.roteiro(QString::number(c.id), r);
    }
    const auto confere = [&](const char *etapa) {
        for (const Caso &c : casos) {
            EXPECT_EQ(situacao(c.id), u"P"_qs) << etapa << ' ' << c.id << '\n' << log.toStdString();
            EXPECT_TRUE(gateway.temDocumento(QString::number(c.id))) << etapa << ' ' << c.id;
            bool vermelha = false;
            for (const QString &l : linhas)
                vermelha = vermelha || (l.endsWith(u"|#ff0000"_qs) && l.contains(c.numero) && l.contains(u"NFS"_qs));
            EXPECT_TRUE(vermelha) << etapa << ' ' << c.id << '\n' << linhas.join(u'\n').toStdString();
        }
        EXPECT_TRUE(pedidos("descarta").isEmpty()) << etapa;
        EXPECT_FALSE(log.contains(u"envie-a novamente"_qs)) << etapa << '\n' << log.toStdString();
    };
    const QList<int> ids = {848001, 848002, 848003};
    naJanela(ids, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    confere("envio");
    naJanela(ids, [](TF_eDoc &w) { w.btnResolve->Click(); });
    confere("resolve");

    gateway.roteiro(u"848003"_qs, StandInGateway::Roteiro());
    naJanela({848003}, [](TF_eDoc &w) { w.btnResolve->Click(); });
    EXPECT_EQ(situacao(848003), u"A"_qs) << log.toStdString();
}

TEST_F(NFSeGerenciadorTeste, RejeitadaDescartadaNoGateway)
{
    StandInGateway::Roteiro rejeitada;
    rejeitada.situacao = u"REJEITADA"_qs;
    rejeitada.motivo = u"Tomador sem inscrição"_qs;
    gateway.roteiro(u"848001"_qs, rejeitada);
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    EXPECT_EQ(situacao(848001), u"D"_qs) << log.toStdString();
    ASSERT_EQ(pedidos("descarta").size(), 1);
    EXPECT_EQ(pedidos("descarta").first().value(u"nomecidade"_qs), u"Torvela"_qs);
    EXPECT_FALSE(gateway.temDocumento(u"848001"_qs));
}

TEST_F(NFSeGerenciadorTeste, EmailSoDeAutorizadasESemCopias)
{
    // A selection with an invoice in processing: its number in the refusal,
    // nothing sent.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal = 848002"_qs);
    naJanela({848002}, [](TF_eDoc &w) {
        try {
            w.btnReenvia->Click();
        } catch (const Abort &) {
        }
    });
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_TRUE(mensagens.last().startsWith(u"Para a(s) NFSe(s) 102 selecionada(s) não é permitido envio de email!"_qs))
        << mensagens.last().toStdString();
    EXPECT_TRUE(pedidos("email").isEmpty());

    // An authorised one: one request per "FA" address, with the handle.
    naJanela({848001}, [](TF_eDoc &w) { w.btnEnvia->Click(); });
    ASSERT_EQ(situacao(848001), u"A"_qs);
    mensagens.clear();
    // An authorised invoice is not ticked when listed.
    naJanela({848001}, [this](TF_eDoc &w) {
        w.b_SelecionarTodos->Click();
        ScopedModalHook sim([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                return ModalResult::Cancel;
            mensagens << r.text;
            return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
        });
        w.btnReenvia->Click();
    });
    EXPECT_TRUE(mensagens.contains(u"Deseja reenviar o email da NFS-e?"_qs));
    ASSERT_EQ(pedidos("email").size(), 1) << log.toStdString();
    const QString corpo = QString::fromUtf8(QByteArray::fromPercentEncoding(
        gateway.requests().last().body));
    EXPECT_TRUE(corpo.contains(u"EmailTomador=faturamento@paulistagraos.com.br"_qs)) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(u"Handle="_qs));
    EXPECT_FALSE(corpo.contains(u"EmailCC"_qs));
    EXPECT_TRUE(log.contains(u"OK,Email enviado com sucesso! Nota: 101 ! Destinatário :"_qs)) << log.toStdString();
}

TEST_F(NFSeGerenciadorTeste, SemNotaSelecionadaNaoEnviaEmail)
{
    naJanela({848001}, [](TF_eDoc &w) {
        w.b_DesmarcarTodos->Click();
        try {
            w.btnReenvia->Click();
        } catch (const Abort &) {
        }
    });
    EXPECT_TRUE(mensagens.contains(u"Atenção! Selecione uma NFS-e para prosseguir! "_qs)) << mensagens.join(u'\n').toStdString();
}

} // namespace
