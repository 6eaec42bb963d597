#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/RelatorioAbastecimentoViagem.h"
#include "fiscaldocs/manager/U_eDocObservacao.h"
#include "fiscaldocs/manager/tests/GerenciadorCTeFixture.h"

#include "foundation/reports/U_Preview.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>

#include <gtest/gtest.h>

// The trip tab of the manager on demo trip 1 of db/844 (CT-e 844001 in
// editing and named by its order; 844002 typed by hand, named by an order
// row; 844003 of another issuer) and on the monitoring demo's shipping list
// 8001 (trip 8001, CT-e 8001): the entry, the trip tab as the CT-e kind, the
// shipping list's trip, the tab change, the undo, the observations and the
// fuel orders (5001 and 5002; 5003 cancelled).

namespace {

using U_eDoc::AbaBotoes;
using U_eDoc::BotoesAbaMDFe;
using U_eDoc::BotoesAbaRomaneio;
using U_eDoc::BotoesAbaViagem;

class ViagemTeste : public GerenciadorCTeTeste
{
protected:
    // The window opened for the trips `viagens` with only `marcados` ticked.
    void naViagem(const QList<int> &viagens, const QList<int> &marcados, const std::function<void(TF_eDoc &)> &acao)
    {
        abreLista(14, viagens, &TF_eDoc::Q_Viagem, u"id_cte"_qs, marcados, &TF_eDoc::gerenciarViagem, acao, outraJanela);
    }

    // The rows of a trip list: id -> tick.
    static QMap<int, int> linhas(Query &q)
    {
        QMap<int, int> r;
        for (q.First(); !q.Eof(); q.Next())
            r.insert(q.FieldByName(u"id_cte"_qs).AsInteger(), q.FieldByName(u"sel"_qs).AsInteger());
        return r;
    }

    QStringList chamadas()
    {
        QStringList r;
        Query q(*db);
        q.SQL->SetText(u"SELECT rotina || '(' || COALESCE(argumentos, '') || ', ' || id_cte || ')' FROM kavro_fis.chamada_pacote_cte"
                       " ORDER BY id_chamada_pacote_cte"_qs);
        for (q.Open(); !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r;
    }

    // Windows other than the manager (observations, preview).
    std::function<ModalResult(Form *)> outraJanela;
};

// The two ways a CT-e belongs to a trip, the issuer's CPF/CNPJ, closing and
// the tick: each case a change of the demo trip and the rows it then lists.
TEST_F(ViagemTeste, ListaDaViagem)
{
    struct Caso {
        const char *nome;
        const char *mudanca;
        QMap<int, int> esperado;
    };
    const Caso casos[] = {
        {"demo: 844003 of another issuer left out, the hand-typed one never ticked", nullptr, {{844001, 1}, {844002, 0}}},
        {"another entity with the issuer's CNPJ written in digits is the same issuer",
         "INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj) VALUES (844099, 8449, 'Filial', '45987654000110');"
         "UPDATE kavro_fis.cte SET emitente_id_entidade = 844099 WHERE id_cte = 844003",
         {{844001, 1}, {844002, 0}, {844003, 1}}},
        {"authorised: not ticked", "UPDATE kavro_fis.cte SET situacao = 'A' WHERE id_cte = 844001", {{844001, 0}, {844002, 0}}},
        {"in processing: ticked", "UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 844001", {{844001, 1}, {844002, 0}}},
        {"not closed: left out", "UPDATE kavro_fis.cte SET fechado = 0 WHERE id_cte = 844001", {{844002, 0}}},
        {"named by two order rows: once",
         "UPDATE kavro_fis.cte_viagem_pedido SET id_cte = 844002 WHERE id_cte_viagem_pedido = 844003",
         {{844001, 1}, {844002, 0}}},
        {"its own order names none of the trip's: named by an order row, still listed",
         "UPDATE kavro_fis.cte SET id_cte_viagem_pedido = NULL WHERE id_cte = 844001;"
         "UPDATE kavro_fis.cte_viagem_pedido SET id_cte = 844001 WHERE id_cte_viagem_pedido = 844001",
         {{844001, 1}, {844002, 0}}},
        {"its own order is of another trip: not this trip's, though an order row of this one names it",
         "UPDATE kavro_fis.cte SET id_cte_viagem_pedido = 8001 WHERE id_cte = 844001;"
         "UPDATE kavro_fis.cte_viagem_pedido SET id_cte = 844001 WHERE id_cte_viagem_pedido = 844001",
         {{844002, 0}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        copia->restaura();
        executa(u"DELETE FROM kavro_ven.entidade WHERE id_entidade = 844099"_qs);
        copia = std::make_unique<CopiaTabelasCTe>(*db);
        if (c.mudanca)
            for (const QString &sql : QString::fromUtf8(c.mudanca).split(u';'))
                executa(sql);
        QMap<int, int> lidas;
        naViagem({1}, {}, [&](TF_eDoc &w) {
            w.Q_Viagem->Close();
            w.Q_Viagem->Open();
            lidas = linhas(*w.Q_Viagem);
        });
        EXPECT_EQ(lidas, c.esperado);
    }
    executa(u"DELETE FROM kavro_ven.entidade WHERE id_entidade = 844099"_qs);
}

// The entry: the trip tab alone, DACTE, the CT-e modes, the first
// own-insurance row and the values as "#,0.00"; no CT-e: the warning and no
// window.
TEST_F(ViagemTeste, EntradaDaViagem)
{
    naViagem({1}, {844001}, [&](TF_eDoc &w) {
        EXPECT_EQ(w.PageControl1->ActivePage(), w.TabSheetViagem);
        EXPECT_TRUE(w.PageControl1->isTabVisible(w.PageControl1->indexOf(w.TabSheetViagem)));
        EXPECT_FALSE(w.PageControl1->isTabVisible(w.PageControl1->indexOf(w.TabSheetCTe)));
        EXPECT_FALSE(w.PageControl1->isTabVisible(w.PageControl1->indexOf(w.TabSheetNFe)));
        EXPECT_TRUE(w.abaCTeAtiva());
        EXPECT_EQ(w.LblDanfeDacte->Caption(), u"DACTE"_qs);
        EXPECT_TRUE(w.btnEnvia->isVisible());
        EXPECT_TRUE(w.btnDesfazerFaturamentoCTe->isVisible());
        EXPECT_TRUE(w.btnObservacoesViagem->isVisible());
        EXPECT_FALSE(w.btnComprovante->isVisible());
        EXPECT_EQ(w.comboModo->itemText(3), u"SVC-SP"_qs);
        ASSERT_TRUE(w.Q_Viagem->Locate(u"id_cte"_qs, Variant(844001)));
        EXPECT_EQ(w.Q_Viagem->FieldByName(u"numero_averbacao"_qs).AsString(), u"06513102000000000170"_qs);
        EXPECT_EQ(w.Q_Viagem->FieldByName(u"situacao_averbacao"_qs).AsString(), u"Aut"_qs);
        EXPECT_EQ(w.Q_Viagem->FieldByName(u"cnpj"_qs).AsString(), u"45987654000110"_qs);
        EXPECT_EQ(w.Q_Viagem->FieldByName(u"valor_total_carga"_qs).DisplayFormat(), u"#,0.00"_qs);
        EXPECT_EQ(w.cxGridDBTViagem->ColumnByField(u"valor_total_carga"_qs)->DisplayFormat, u"#,0.00"_qs);
    });
    mensagens.clear();
    ExcluiClausulaIn(14);
    InsereClausulaIn(14, Variant(8021)); // a trip whose CT-e has no issuer of the trip's
    TF_eDoc *w = novaJanela();
    bool mostrou = false;
    janela = [&](Form *) {
        mostrou = true;
        return ModalResult::Cancel;
    };
    w->gerenciarViagem();
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(mensagens, QStringList{u"Nenhum documento eletrônico a ser gerenciado"_qs});
}

// On the trip tab the CT-e actions work on the trip grid: the selection
// buttons tick its rows, and a resolve reaches the gateway with the ticked
// trip CT-e.
TEST_F(ViagemTeste, AbaDaViagemComoCTe)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 844001"_qs);
    QList<int> todos, selecionados;
    naViagem({1}, {}, [&](TF_eDoc &w) {
        w.b_SelecionarTodos->Click();
        for (const auto &[id, sel] : linhas(*w.Q_Viagem).asKeyValueRange())
            if (sel == 1)
                todos << id;
        w.b_DesmarcarTodos->Click();
        w.Q_Viagem->Locate(u"id_cte"_qs, Variant(844001));
        w.Q_Viagem->Edit();
        w.Q_Viagem->FieldByName(u"sel"_qs).SetAsInteger(1);
        w.Q_Viagem->Post();
        Query &sel = w.selecionarCTe();
        for (sel.First(); !sel.Eof(); sel.Next())
            selecionados << sel.FieldByName(u"id_cte"_qs).AsInteger();
        EXPECT_EQ(&w.listaCTe(), w.Q_Viagem);
        EXPECT_EQ(w.gridAtiva(nullptr), w.cxGridDBTViagem);
        w.btnResolve->Click();
    });
    EXPECT_EQ(todos, (QList<int>{844001, 844002}));
    EXPECT_EQ(selecionados, QList<int>{844001});
    const auto resolvidos = pedidos("resolve");
    ASSERT_EQ(resolvidos.size(), 1);
    EXPECT_EQ(resolvidos[0].value(u"chavenota"_qs), chave(844001));
    EXPECT_EQ(cte(844001), u"D"_qs); // the gateway never received it
}

// A shipping list with CT-e fills the trip tab with the list's text for
// good; one without changes nothing; the trip tab's activation reopens it
// for the list.
TEST_F(ViagemTeste, ViagemDoRomaneio)
{
    TF_eDoc *w = novaJanela();
    // The shipping-list grid on list 8001, then on list 1.
    Query grade(*db);
    grade.SQL->SetText(u"SELECT 8001 AS sequencial_romaneio UNION ALL SELECT 1"_qs);
    grade.Open();
    w->Q_RomaneioAfterScroll(grade);
    EXPECT_EQ(w->v_sequencial_romaneio_selecionado, 8001);
    EXPECT_EQ(w->v_id_viagem_romaneio, 8001);
    EXPECT_EQ(w->v_sequencial_romaneio_viagem, 8001);
    EXPECT_EQ(linhas(*w->Q_Viagem), (QMap<int, int>{{8001, 0}}));
    EXPECT_TRUE(w->Q_Viagem->FieldByName(u"chave_acesso"_qs).IsNull());
    EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabSheetViagem)));
    const QString texto = w->Q_Viagem->SQL->Text();

    grade.Next();
    w->Q_RomaneioAfterScroll(grade); // no CT-e
    EXPECT_EQ(w->v_sequencial_romaneio_selecionado, 1);
    EXPECT_EQ(w->v_sequencial_romaneio_viagem, 8001);
    EXPECT_EQ(linhas(*w->Q_Viagem), (QMap<int, int>{{8001, 0}}));
    EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TabSheetViagem)));

    // CT-e 8001 back in editing: the trip tab's activation reopens the list.
    executa(u"UPDATE kavro_fis.cte SET situacao = 'D', fechado = 1 WHERE id_cte = 8001"_qs);
    w->PageControl1->SetActivePage(w->TabSheetViagem);
    w->PageControl1Change(w->PageControl1);
    EXPECT_EQ(w->Q_Viagem->SQL->Text(), texto);
    EXPECT_EQ(linhas(*w->Q_Viagem), (QMap<int, int>{{8001, 1}}));
}

// On a shipping list whose invoices have CT-e, a CT-e is sent only once its
// invoice is authorised: the warning names each CT-e and its invoice (none
// when the CT-e has no invoice); resolving is not held back by it.
TEST_F(ViagemTeste, CTeComNFeNaoAutorizada)
{
    TF_eDoc *w = novaJanela();
    Query grade(*db);
    grade.SQL->SetText(u"SELECT 8001 AS sequencial_romaneio"_qs);
    grade.Open();
    w->Q_RomaneioAfterScroll(grade);
    ASSERT_FALSE(w->Q_VerificaFat_NFe_CTe->IsEmpty());
    executa(u"UPDATE kavro_fis.cte SET situacao = 'D', fechado = 1 WHERE id_cte = 8001"_qs);
    // Invoice 8001 (number 70001) of the CT-e's trip order, in processing.
    const QString situacao = valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 8001"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal = 8001"_qs);
    const auto desfaz = qScopeGuard([this, situacao] {
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = '%1' WHERE id_nota_fiscal = 8001"_qs.arg(situacao));
    });
    ExcluiClausulaIn(1);
    InsereClausulaIn(1, Variant(8001));
    w->Q_CTeSelecionado->Close();
    w->Q_CTeSelecionado->Open();
    const QString numero = cte(8001, u"numero_documento"_qs);
    const auto valida = [w](const QString &operacao, QStringList &textos) {
        ScopedModalHook caixas([&](ModalRequest &r) {
            textos << r.text;
            return ModalResult::OK;
        });
        return w->validarSelecaoCTe(operacao);
    };
    QStringList textos;
    EXPECT_FALSE(valida(u"E"_qs, textos));
    EXPECT_EQ(textos, QStringList{u"Atenção! O(s) CTe(s) possuem NFe(s) que ainda não foram Autorizadas!\nVerifique: \nCTe "_qs
                                  + numero + u" - NFe 70001"_qs});
    textos.clear();
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P' WHERE id_cte = 8001"_qs);
    w->Q_CTeSelecionado->Close();
    w->Q_CTeSelecionado->Open();
    EXPECT_TRUE(valida(u"R"_qs, textos)) << textos.join(u'\n').toStdString();

    executa(u"UPDATE kavro_fis.cte SET situacao = 'D' WHERE id_cte = 8001"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 8001"_qs);
    w->Q_CTeSelecionado->Close();
    w->Q_CTeSelecionado->Open();
    textos.clear();
    EXPECT_TRUE(valida(u"E"_qs, textos)) << textos.join(u'\n').toStdString();
    // A CT-e without an invoice counts as not authorised.
    executa(u"UPDATE kavro_fis.cte SET id_cte_viagem_pedido = NULL WHERE id_cte = 8001"_qs);
    textos.clear();
    EXPECT_FALSE(valida(u"E"_qs, textos));
    EXPECT_TRUE(textos.value(0).endsWith(u"CTe "_qs + numero + u" - NFe "_qs)) << textos.join(u'\n').toStdString();
}

// The tab-change map, tab by tab; the trip tab with an empty list and the
// MDF-e tab without MDF-e change no parameters, modes or status.
TEST_F(ViagemTeste, TrocaDeAba)
{
    struct Caso {
        const char *nome;
        int viagem;      // the trip list's trip (0: closed)
        int aba;         // 0 trip, 1 shipping list, 2 MDF-e
        bool muda;       // the buttons follow the map
        int statusCTe;   // CT-e status requests
    };
    const Caso casos[] = {
        {"trip tab with CT-e", 1, 0, true, 1},
        {"trip tab, empty list", 0, 0, false, 0},
        {"shipping-list tab", 0, 1, true, 0},
        {"MDF-e tab without MDF-e", 0, 2, true, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TF_eDoc *w = novaJanela();
        if (c.viagem) {
            ExcluiClausulaIn(14);
            InsereClausulaIn(14, Variant(c.viagem));
            w->Q_Viagem->Open();
        }
        // A state no column sets: every button shown, a foreign caption.
        for (SpeedButton *b : {w->btnComprovante, w->btnDocumentos, w->btnTermoCompromisso, w->btnEncerra, w->btnPreview,
                               w->btnExporta, w->btnInutiliza, w->BtnCertificados})
            b->SetVisible(true);
        w->LblDanfeDacte->SetCaption(u"-"_qs);
        TabSheet *aba = c.aba == 0 ? w->TabSheetViagem : c.aba == 1 ? w->TabSheetRomaneio : w->TabSheetMDFe;
        w->PageControl1->setTabVisible(w->PageControl1->indexOf(aba), true);
        w->PageControl1->SetActivePage(aba);
        gateway.clearRequests();
        w->PageControl1Change(w->PageControl1);
        const AbaBotoes &mapa = c.aba == 0 ? BotoesAbaViagem() : c.aba == 1 ? BotoesAbaRomaneio() : BotoesAbaMDFe();
        const QList<bool> esperados = c.muda ? QList<bool>{mapa.btnComprovante, mapa.btnDocumentos, mapa.btnTermoCompromisso,
                                                           mapa.btnEncerra, mapa.btnPreview, mapa.btnExporta, mapa.btnInutiliza,
                                                           mapa.BtnCertificados}
                                             : QList<bool>(8, true);
        const QList<bool> lidos{!w->btnComprovante->isHidden(), !w->btnDocumentos->isHidden(), !w->btnTermoCompromisso->isHidden(),
                                !w->btnEncerra->isHidden(),     !w->btnPreview->isHidden(),    !w->btnExporta->isHidden(),
                                !w->btnInutiliza->isHidden(),   !w->BtnCertificados->isHidden()};
        EXPECT_EQ(lidos, esperados);
        EXPECT_EQ(w->LblDanfeDacte->Caption(), c.muda ? mapa.LblDanfeDacte : u"-"_qs);
        EXPECT_EQ(pedidosGateway("/cte/status").size(), c.statusCTe);
        // The buttons that belong to a tab show with it.
        if (c.muda) {
            EXPECT_EQ(!w->btnDesfazerFaturamentoCTe->isHidden(), c.aba == 0);
            EXPECT_EQ(!w->btnObservacoesViagem->isHidden(), c.aba == 0);
            EXPECT_EQ(!w->btnDesfazer->isHidden(), c.aba == 1);
            EXPECT_EQ(!w->btnObservacoesRomaneio->isHidden(), c.aba == 1);
        }
        if (c.aba == 0 && c.muda)
            EXPECT_EQ(w->comboModo->count(), 4);
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
    // Only the clerk's change runs the handler: a tab the code activates
    // sends nothing, a click on another tab loads the trip tab's status.
    {
        ExcluiClausulaIn(14);
        InsereClausulaIn(14, Variant(1));
        TF_eDoc *w = novaJanela();
        w->Q_Viagem->Open();
        w->PageControl1->SetActivePage(w->TabSheetNFe);
        gateway.clearRequests();
        w->PageControl1->SetActivePage(w->TabSheetViagem);
        EXPECT_TRUE(pedidosGateway("/cte/status").isEmpty());
        w->PageControl1->SetActivePage(w->TabSheetNFe);
        const int viagem = w->PageControl1->indexOf(w->TabSheetViagem);
        emit w->PageControl1->tabBar()->tabBarClicked(viagem);
        w->PageControl1->setCurrentIndex(viagem);
        EXPECT_EQ(pedidosGateway("/cte/status").size(), 1);
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
    // The map itself.
    EXPECT_EQ(BotoesAbaViagem().LblDanfeDacte, u"DACTE"_qs);
    EXPECT_EQ(BotoesAbaRomaneio().LblDanfeDacte, u"DANFE"_qs);
    EXPECT_EQ(BotoesAbaMDFe().LblDanfeDacte, u"DAMDFE"_qs);
    EXPECT_TRUE(BotoesAbaRomaneio().btnComprovante && BotoesAbaRomaneio().btnTermoCompromisso);
    EXPECT_TRUE(BotoesAbaMDFe().btnEncerra && !BotoesAbaMDFe().btnDocumentos && !BotoesAbaMDFe().btnPreview);
    EXPECT_TRUE(!BotoesAbaViagem().btnComprovante && BotoesAbaViagem().btnDocumentos && BotoesAbaViagem().btnInutiliza);
}

// The undo: by trip with the trip's procedure, and for a trip list filled
// for a shipping list with the shipping-list procedure and trip 0.
TEST_F(ViagemTeste, DesfazerManifestacao)
{
    outraJanela = nullptr;
    naViagem({1}, {844001}, [&](TF_eDoc &w) {
        ScopedModalHook sim([&](ModalRequest &r) {
            if (r.kind != ModalRequest::Kind::Message)
                return ModalResult::Cancel;
            mensagens << r.text;
            return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
        });
        w.btnDesfazerFaturamentoCTe->Click();
        // The list is read again: the CT-e left the trip.
        EXPECT_EQ(linhas(*w.Q_Viagem), (QMap<int, int>{{844002, 0}}));
    });
    EXPECT_EQ(chamadas(), QStringList{u"desfaturar_cte(1, 844001)"_qs});
    EXPECT_TRUE(mensagens.contains(u"Processamento Concluído!"_qs)) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    // The database refuses a CT-e no longer in editing (another clerk sent
    // it): nothing recorded, the CT-e stays in its trip.
    executa(u"UPDATE kavro_fis.cte SET situacao = 'A' WHERE id_cte = 844002"_qs);
    {
        TF_eDoc *j = novaJanela();
        try {
            j->desfazerFaturamentoCTe(1, 844002);
            ADD_FAILURE() << "undone";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"O CT-e 3842 não está em digitação"_qs)) << e.what();
        }
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
    EXPECT_EQ(chamadas().size(), 1);
    EXPECT_EQ(valor(u"SELECT id_cte FROM kavro_fis.cte_viagem_pedido WHERE id_cte_viagem_pedido = 844002"_qs), u"844002"_qs);

    executa(u"DELETE FROM kavro_fis.chamada_pacote_cte"_qs);
    executa(u"UPDATE kavro_fis.cte SET situacao = 'D', fechado = 1 WHERE id_cte = 8001"_qs);
    TF_eDoc *w = novaJanela();
    for (int i = 0; i < w->PageControl1->count(); ++i)
        w->PageControl1->setTabVisible(i, false);
    ScopedModalHook sim([&](ModalRequest &r) {
        return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
    });
    w->localizarViagemRomaneio(8001);
    w->PageControl1->SetActivePage(w->TabSheetViagem);
    w->btnDesfazerFaturamentoCTe->Click();
    EXPECT_EQ(chamadas(), QStringList{u"desfaturar_cte_romaneio(0, 8001)"_qs});
    EXPECT_EQ(valor(u"SELECT COALESCE(id_cte_viagem_pedido::text, 'nenhum') FROM kavro_fis.cte WHERE id_cte = 8001"_qs), u"nenhum"_qs);
}

// The observations: only CT-e in editing; the first selected CT-e's text,
// written to the CT-e.
TEST_F(ViagemTeste, ObservacoesDaViagem)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'A' WHERE id_cte = 844002"_qs);
    naViagem({1}, {844001, 844002}, [&](TF_eDoc &w) { w.btnObservacoesViagem->Click(); });
    EXPECT_EQ(mensagens,
              QStringList{u"Somente é permitido alterar observações de conhecimento de transporte em digitaçao!"_qs});
    mensagens.clear();
    naViagem({1}, {}, [&](TF_eDoc &w) { w.btnObservacoesViagem->Click(); });
    EXPECT_EQ(mensagens, QStringList{u"Selecione um conhecimento para prosseguir!"_qs});

    executa(u"UPDATE kavro_fis.cte SET observacoes_gerais = 'Carga paletizada.' WHERE id_cte = 844001"_qs);
    QString lida;
    outraJanela = [&](Form *f) {
        auto *o = dynamic_cast<U_eDoc::TF_eDocObservacao *>(f);
        if (!o)
            return ModalResult::Cancel;
        lida = o->DBMemo1->Lines().join(u'\n');
        o->DBMemo1->SetText(u"Descarga agendada."_qs);
        o->B_Grava->Click();
        return ModalResult::OK;
    };
    naViagem({1}, {844001}, [&](TF_eDoc &w) { w.btnObservacoesViagem->Click(); });
    EXPECT_EQ(lida, u"Carga paletizada."_qs);
    EXPECT_EQ(cte(844001, u"observacoes_gerais"_qs), u"Descarga agendada."_qs);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The fuel orders of the ticked CT-e's trips: none ticked, and only
// cancelled or invoiced orders, give the message; otherwise the orders not
// cancelled, one per 210 x 148.5 mm page, the dotted line under the first
// and third ...
TEST_F(ViagemTeste, RelatorioAbastecimento)
{
    naViagem({1}, {}, [&](TF_eDoc &w) { w.previewAbastecimentoViagem(false); });
    EXPECT_EQ(mensagens, QStringList{u"Não foi Encontrado Dados para a Impressão!"_qs});

    QList<bool> linhasDivisorias;
    QStringList codigos;
    int paginas = 0;
    QSizeF pagina;
    outraJanela = [&](Form *f) {
        if (!dynamic_cast<TF_Preview *>(f))
            return ModalResult::Cancel;
        return ModalResult::Cancel;
    };
    naViagem({1}, {844001}, [&](TF_eDoc &w) {
        w.previewAbastecimentoViagem(false);
        TRelatorioAbastecimentoViagem &r = *w.ppRViagemAbastecimento;
        paginas = r.pageCount();
        pagina = r.page(0).sizeMm();
        for (int i = 0; i < r.pageCount(); ++i) {
            const QStringList textos = r.page(i).texts();
            codigos << textos.filter(QRegularExpression(u"^500\\d$"_qs)).join(u',');
            bool pontilhada = false;
            for (const ReportPreparedElement &e : r.page(i).elements)
                pontilhada |= e.kind == ReportPreparedElement::Kind::Line && e.penStyle == Qt::DotLine;
            linhasDivisorias << pontilhada;
        }
        EXPECT_TRUE(r.page(0).texts().contains(u"COMPLETAR O TANQUE"_qs));
        EXPECT_TRUE(r.page(1).texts().contains(u"250 LITROS"_qs));
        EXPECT_TRUE(r.page(0).texts().contains(u"Motorista: José Carlos Pereira"_qs));
        EXPECT_TRUE(r.page(0).texts().contains(u"Rua da Consolação, 1500, Consolação, São Paulo - SP."_qs));
    });
    EXPECT_EQ(paginas, 2);
    EXPECT_NEAR(pagina.width(), 210, 0.01);
    EXPECT_NEAR(pagina.height(), 148.5, 0.01);
    EXPECT_EQ(codigos, (QStringList{u"5001"_qs, u"5002"_qs}));
    EXPECT_EQ(linhasDivisorias, (QList<bool>{true, false}));

    // Two CT-e of the trip ticked: each order once.
    executa(u"UPDATE kavro_fis.cte SET id_categoria_cte = 8381 WHERE id_cte = 844002"_qs);
    int paginasDeDois = 0;
    naViagem({1}, {844001, 844002}, [&](TF_eDoc &w) {
        w.previewAbastecimentoViagem(false);
        paginasDeDois = w.ppRViagemAbastecimento->pageCount();
    });
    EXPECT_EQ(paginasDeDois, 2);

    // Only a cancelled order and an invoiced one left.
    executa(u"UPDATE kavro_fis.cte_viagem_abastecimento SET sequencial_nota_entrada = 1 WHERE codigo_ordem_abastecimento = 5001"_qs);
    executa(u"UPDATE kavro_fis.cte_viagem_abastecimento SET data_cancelamento = now(), usuario_cancelamento = 'ANA'"
            " WHERE codigo_ordem_abastecimento = 5002"_qs);
    mensagens.clear();
    naViagem({1}, {844001}, [&](TF_eDoc &w) { w.previewAbastecimentoViagem(true); });
    EXPECT_EQ(mensagens, QStringList{u"Não foi Encontrado Dados para a Impressão!"_qs});
    executa(u"UPDATE kavro_fis.cte_viagem_abastecimento SET sequencial_nota_entrada = NULL, data_cancelamento = NULL,"
            " usuario_cancelamento = NULL WHERE codigo_ordem_abastecimento IN (5001, 5002)"_qs);
}

} // namespace
