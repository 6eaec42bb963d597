// The purchase-invoice list and record window on the demo invoices of
// 10/12/2026: the situation filter, the company filter, the computed
// columns, the record window's tabs by category, the freight modalities, the
// audit line of a number change, the disabled new command, the
// electronic-document buttons and the change history.
#include "foundation/U_KAVRO.h"
#include "foundation/U_eDoc.h"
#include "purchases/invoices/U_HistoricoAlteracaoNFEntrada.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "purchases/invoices/tests/NotasEntradaFixture.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"
#include "platform/types/Exception.h"
#include "purchases/invoices/NotasEntradaRegras.h"

#include "testsupport/SessoesParalelas.h"

#include <QTest>

#include <chrono>
#include <thread>

namespace {

using notas_entrada_teste::NotasEntradaTest;
using notas_entrada_teste::S;

// Closed, cancelled and denied invoices by the three boxes; 'A', 'D' (even
// with its divergences written off) and 'V' never; the restricted category
// only for its users; company 0 lists every company.
TEST_F(NotasEntradaTest, FiltroDeSituacoesEEmpresa)
{
    const QStringList fechadas{S("9111"), S("9117"), S("9118"), S("9119"), S("9120")};
    struct Caso {
        bool f, c, r;
        QStringList esperadas;
    };
    const Caso casos[] = {{false, false, false, {}},
                          {true, false, false, fechadas},
                          {false, true, false, {S("9112")}},
                          {false, false, true, {S("9113")}},
                          {true, true, false, {S("9111"), S("9112"), S("9117"), S("9118"), S("9119"), S("9120")}},
                          {false, true, true, {S("9112"), S("9113")}},
                          {true, true, true,
                           {S("9111"), S("9112"), S("9113"), S("9117"), S("9118"), S("9119"), S("9120")}}};
    for (const Caso &c : casos)
        EXPECT_EQ(listadas(1, c.f, c.c, c.r), c.esperadas) << c.f << c.c << c.r;
    const QStringList todas = listadas(0, true, true, true);
    EXPECT_TRUE(todas.contains(S("9121"))) << todas.join(u',').toStdString();
    EXPECT_FALSE(todas.contains(S("9122"))) << "a category of other users";
    for (const char *nunca : {"9114", "9115", "9116"})
        EXPECT_FALSE(todas.contains(S(nunca))) << nunca;
    EXPECT_FALSE(listadas(2, true, true, true).contains(S("9111")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(NotasEntradaTest, ColunasCalculadas)
{
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET consumidor_final = 1 WHERE codigo_cliente = 9101");
    listadas(0, true, true, true);
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET consumidor_final = 0 WHERE codigo_cliente = 9101");
    ASSERT_TRUE(localiza(9119)); // a customer return of own emission with one correction letter
    EXPECT_EQ(campo("DESC_ORIGEM"), S("DEVOLUCAO"));
    EXPECT_EQ(campo("ID_DEVOLUCAO_CLIENTE"), S("9119"));
    EXPECT_EQ(campo("CODIGO_CLIENTE_FORNECEDOR"), S("9101"));
    EXPECT_EQ(campo("NOME_CLIENTE_FORNECEDOR"), S("Mercado Central Ltda"));
    EXPECT_EQ(campo("UF_CLIENTE_FORNECEDOR"), S("SP"));
    EXPECT_EQ(campo("ENQUADRAMENTO"), S("1")); // final consumer
    EXPECT_EQ(campo("EMITENTE"), S("0"));
    EXPECT_EQ(campo("DESC_SITUACAO"), S("Autorizada"));
    EXPECT_EQ(campo("DESC_FORMA_EMISSAO"), S("Normal"));
    EXPECT_EQ(campo("CCE"), S("1"));
    EXPECT_EQ(campo("CRIACAO"), S("ANA 11/12/2026 09:30"));
    EXPECT_EQ(campo("DESCRICAO_SITUACAO"), S("FECHADA"));

    ASSERT_TRUE(localiza(9117)); // a producer's invoice: the state of the rural property's city
    EXPECT_EQ(campo("UF_CLIENTE_FORNECEDOR"), S("SP"));
    EXPECT_EQ(campo("AUTOMATICA"), S("1"));
    EXPECT_EQ(campo("PROPRIEDADE_RURAL"), S("SÍTIO BOA ESPERANÇA"));

    ASSERT_TRUE(localiza(9111));
    EXPECT_EQ(campo("DESC_ORIGEM"), QString());
    EXPECT_EQ(campo("ID_DEVOLUCAO_CLIENTE"), S("0"));
    EXPECT_EQ(campo("FORMA_CALCULO_DIFAL"), S("U"));
    EXPECT_EQ(campo("HISTORICO"), S("1"));
    EXPECT_EQ(campo("EMITENTE"), S("1"));
    EXPECT_EQ(campo("DESC_SITUACAO"), S("Fechada"));
    EXPECT_EQ(campo("DESC_FORMA_EMISSAO"), QString());
    EXPECT_EQ(campo("CODIGO_MODELO_DOCUMENTO"), S("55"));
    EXPECT_EQ(campo("NOME_CLIENTE_FORNECEDOR"), S("Distribuidora Aurora Ltda"));

    ASSERT_TRUE(localiza(9112));
    EXPECT_EQ(campo("DESC_SITUACAO"), S("Cancelada"));
    EXPECT_EQ(lista->CorDoTexto(S("C"), false), lista->CkbCanceladas->palette().color(QPalette::WindowText));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The record window's tabs and panels for invoices of each kind.
TEST_F(NotasEntradaTest, AbasDaJanelaPorCategoria)
{
    struct Caso {
        int chave;
        std::vector<const char *> visiveis, ocultas;
        bool ufDestino, cliente;
    };
    const Caso casos[] = {
        {9111, {"TabSheet2", "TabSheet3"}, {"TabSheet4", "TabSheet7", "TabSheet8", "TabSheet10", "TabSheet5", "TabSheet6"},
         false, false},
        {9117, {"TabSheet8", "TabSheet3"}, {"TabSheet2", "TabSheet7", "TabSheet10"}, false, false},
        {9118, {"TabSheet7", "TabSheet3"}, {"TabSheet2", "TabSheet8", "TabSheet10"}, true, false},
        {9119, {"TabSheet4", "TabSheet3"}, {"TabSheet2", "TabSheet7", "TabSheet8"}, false, true},
        {9120, {"TabSheet10", "TabSheet3"}, {"TabSheet2", "TabSheet4"}, false, false},
    };
    for (const Caso &c : casos) {
        bool aberta = false;
        abre(c.chave, [&](TF_NotasEntradaDetalhe &d) {
            aberta = true;
            for (const char *nome : c.visiveis)
                EXPECT_TRUE(abaVisivel(d, d.findChild<TabSheet *>(S(nome)))) << c.chave << ' ' << nome;
            for (const char *nome : c.ocultas)
                EXPECT_FALSE(abaVisivel(d, d.findChild<TabSheet *>(S(nome)))) << c.chave << ' ' << nome;
            EXPECT_EQ(d.LinhaUFDestino->isVisibleTo(&d), c.ufDestino) << c.chave;
            EXPECT_EQ(d.Label1->Caption(), c.cliente ? S("Cliente") : S("Fornecedor")) << c.chave;
        });
        EXPECT_TRUE(aberta) << c.chave;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Freight modalities: 0, 1, 2, 3, 4 and 9 with the XML version 3.10, every
// code from version 4 on; 'C' and 'F' stored for 0 and 1.
TEST_F(NotasEntradaTest, ModalidadesDeFrete)
{
    const auto tipos = [this] {
        QStringList t;
        abre(9111, [&](TF_NotasEntradaDetalhe &d) {
            Query &q = *d.Q_ModalidadeFrete;
            for (q.First(); !q.Eof(); q.Next())
                t << q.FieldByName(S("TIPO_FRETE")).AsString();
        });
        return t.join(u',');
    };
    EXPECT_EQ(tipos(), S("C,F,2,3,4,9"));
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET versao_xml_nfe = '4.00' WHERE codigo_empresa = 1");
    const QString todas = tipos();
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET versao_xml_nfe = '3.10' WHERE codigo_empresa = 1");
    EXPECT_EQ(todas, S("C,F,2,3,4,5,9"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Saving: the header is stored through the list's cached update and
// ATUALIZA_NOTA_ENTRADA runs; the audit line is written only when the number
// changed.
TEST_F(NotasEntradaTest, GravaComAuditoriaSoDoNumero)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET ativa_log_auditoria = 0; DELETE FROM kavro.log_kavro");
    const auto grava = [this](const char *coluna, const QString &valor) {
        abre(9117, [&](TF_NotasEntradaDetalhe &d) {
            d.MainTable->FieldByName(S(coluna)).SetAsString(valor);
            d.B_Grava->Click();
        });
    };
    grava("SERIE", S("2"));
    EXPECT_EQ(valor(S("SELECT serie FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117")), S("2"));
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro.log_kavro")), S("0"));
    grava("NOTA_ENTRADA", S("1199"));
    EXPECT_EQ(valor(S("SELECT nota_entrada FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117")), S("1199"));
    const QString log = valor(S("SELECT form || '|' || action || '|' || observacao FROM kavro.log_kavro"));
    EXPECT_TRUE(log.startsWith(S("F_NotasEntradaDetalhe|update|(Alteração) Numero Antigo da Nota: 1107 - "
                                 "Numero Novo da Nota: 1199 - Usuário: ANA - Data: ")))
        << log.toStdString();
    EXPECT_NE(valor(S("SELECT count(*) FROM kavro_mat.log_rotina_nota_entrada"
                      " WHERE rotina = 'ATUALIZA_NOTA_ENTRADA' AND sequencial_nota_entrada = 9117")),
              S("0"));
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET serie = '1', nota_entrada = 1107"
                           " WHERE sequencial_nota_entrada = 9117; DELETE FROM kavro.log_kavro;"
                           " UPDATE kavro.config_kavro SET ativa_log_auditoria = NULL");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The header's save checks on the record window: a refused save shows the
// message, puts the window on the field concerned and leaves the header in
// edit with nothing written; the supplier code follows the tax number.
TEST_F(NotasEntradaTest, VerificacoesAoGravar)
{
    const auto recusa = [&](int chave, const std::function<void(DataSet &)> &altera, QWidget *(*caixa)(TF_NotasEntradaDetalhe &),
                            const QString &mensagem) {
        SCOPED_TRACE(mensagem.toStdString());
        mensagens.clear();
        abre(chave, [&](TF_NotasEntradaDetalhe &d) {
            d.PageControl1->SetActivePage(d.TabSheet9);
            altera(*d.MainTable);
            d.B_Grava->Click();
            EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
            if (caixa) {
                EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
                EXPECT_EQ(d.focusWidget(), caixa(d));
            }
            d.Cancela();
        });
        EXPECT_EQ(mensagens, QStringList{mensagem});
    };
    const auto dados = [&](int chave) {
        return valor(QStringLiteral("SELECT nota_entrada || '|' || data_entrada || '|' || chave_acesso_nfe"
                                    " FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = %1").arg(chave));
    };
    const QString antes = dados(9111);
    recusa(9111, [](DataSet &n) { n.FieldByName(S("CODIGO_MODELO_DOCUMENTO")).Clear(); },
           [](TF_NotasEntradaDetalhe &d) -> QWidget * { return d.DBEdtModeloDocumento; },
           S("É necessário informar o Modelo do Documento na Aba Dados! "));
    recusa(9111, [](DataSet &n) { n.FieldByName(S("NOTA_ENTRADA")).SetAsInteger(1199); }, nullptr,
           S("Esta nota já foi transmitida, impossível alterar sua numeração!"));
    recusa(9111, [](DataSet &n) { n.FieldByName(S("DATA_ENTRADA")).SetAsDateTime(DateTime::fromDate(2026, 12, 1)); },
           nullptr, S("ATENÇÃO: A data emissão da nota não pode ser maior que a data entrada!"));
    recusa(9111, [](DataSet &n) {
               n.FieldByName(S("CHAVE_ACESSO_NFE")).SetAsString(S("35261244555666000181550010000011011000011011"));
           },
           [](TF_NotasEntradaDetalhe &d) -> QWidget * { return d.DBEdit_ChaveAcessoNFe; },
           S("Chave de Acesso Inválida!\r\n"));
    recusa(9111, [](DataSet &n) { n.FieldByName(S("SERIE")).SetAsString(S("A")); },
           [](TF_NotasEntradaDetalhe &d) -> QWidget * { return d.DBEdit44; },
           S("Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!"));
    EXPECT_EQ(dados(9111), antes);

    // Two orders returned through the customer return: the second one,
    // billed after the return's emission, is named.
    testsupport::execAdmin(
        "INSERT INTO kavro_ven.pedido (numero_pedido, sequencial_pedido, data_faturamento) VALUES"
        " (91901, 91901, '2026-12-01'), (91902, 91902, '2026-12-15');"
        " INSERT INTO kavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, sequencial_nota_entrada)"
        " VALUES (91901, 91901, 9119), (91902, NULL, 9119);"
        " INSERT INTO kavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,"
        " sequencial_pedido) VALUES (91902, 91902, 91902)");
    recusa(9119, [](DataSet &n) { n.FieldByName(S("OBSERVACOES")).SetAsString(S("x")); }, nullptr,
           S("ATENÇÃO: A data emissão da nota de devolução não pode ser menor que a data faturamento do pedido "
             "devolvido! Pedido: 91902 Data Faturamento: 15/12/2026"));
    testsupport::execAdmin("DELETE FROM kavro_ven.boletim_ocorrencia_dev_item WHERE id_boletim_ocorrencia_dev_item = 91902;"
                           " DELETE FROM kavro_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev IN (91901, 91902);"
                           " DELETE FROM kavro_ven.pedido WHERE numero_pedido IN (91901, 91902)");

    // A tax number of no supplier stores supplier 0; an entry on the
    // emission day is accepted.
    mensagens.clear();
    abre(9117, [&](TF_NotasEntradaDetalhe &d) {
        d.MainTable->FieldByName(S("CGC_FORNECEDOR")).SetAsString(S("00.000.000/0000-00"));
        d.MainTable->FieldByName(S("DATA_ENTRADA")).SetAsDateTime(DateTime::fromDate(2026, 12, 7));
        d.B_Grava->Click();
    });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(valor(S("SELECT codigo_fornecedor FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117")), S("0"));
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET codigo_fornecedor = 12, data_entrada = '2026-12-10 09:00'"
                           " WHERE sequencial_nota_entrada = 9117");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The document fields: the model's exit (description, energy panel with the
// company's defaults, the access key box), an unknown model, the NCM rule,
// the carrier's name, the user's right to change values and the supply flag.
TEST_F(NotasEntradaTest, CamposDoDocumento)
{
    QString suprimento;
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        DataSet &n = *d.MainTable;
        d.DBEdtModeloDocumento->setFocus(); // the clerk is in the model box (the category box's exit runs)
        EXPECT_TRUE(d.DBEdit_ChaveAcessoNFe->isEnabled()); // NF-e the company does not print
        EXPECT_FALSE(d.pnlNotaEnergiaEletrica->isVisibleTo(&d));
        n.FieldByName(S("CODIGO_MODELO_DOCUMENTO")).SetAsString(S("06"));
        d.DBEdtModeloDocumentoExit(d.DBEdtModeloDocumento);
        EXPECT_EQ(n.FieldByName(S("DESCRICAO_MODELO_DOCUMENTO")).AsString(), S("NOTA FISCAL/CONTA DE ENERGIA ELÉTRICA"));
        EXPECT_EQ(n.FieldByName(S("ID_MODELO_DOCUMENTO_EFD")).AsInteger(), 4);
        EXPECT_TRUE(d.pnlNotaEnergiaEletrica->isVisibleTo(&d));
        EXPECT_EQ(n.FieldByName(S("CODIGO_TIPO_LIGACAO")).AsString(), S("02"));
        EXPECT_TRUE(n.FieldByName(S("CODIGO_GRUPO_TENSAO")).IsNull()); // the parameter has none
        EXPECT_FALSE(d.DBEdit_ChaveAcessoNFe->isEnabled());
        n.FieldByName(S("CODIGO_MODELO_DOCUMENTO")).SetAsString(S("55"));
        d.DBEdtModeloDocumentoExit(d.DBEdtModeloDocumento);
        EXPECT_EQ(n.FieldByName(S("CODIGO_TIPO_LIGACAO")).AsString(), S("0"));
        EXPECT_FALSE(d.pnlNotaEnergiaEletrica->isVisibleTo(&d));
        EXPECT_TRUE(d.DBEdit_ChaveAcessoNFe->isEnabled());

        d.PageControl1->SetActivePage(d.TabSheet9);
        n.FieldByName(S("CODIGO_MODELO_DOCUMENTO")).SetAsString(S("ZZ"));
        EXPECT_THROW(d.DBEdtModeloDocumentoExit(d.DBEdtModeloDocumento), Abort);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
        EXPECT_TRUE(n.FieldByName(S("ID_MODELO_DOCUMENTO_EFD")).IsNull());
        EXPECT_TRUE(n.FieldByName(S("DESCRICAO_MODELO_DOCUMENTO")).AsString().isEmpty());
        EXPECT_TRUE(d.DBEdit_ChaveAcessoNFe->isEnabled()); // not decided again

        for (const char *ncm : {"99", "99000000", "01022911"})
            EXPECT_NO_THROW(d.validaNcm(S(ncm))) << ncm;
        for (const char *ncm : {"", "0102.29.11", "01022912"})
            EXPECT_THROW(d.validaNcm(S(ncm)), Abort) << ncm;

        n.FieldByName(S("SEQUENCIAL_TRANSPORTADORA")).SetAsInteger(0);
        n.FieldByName(S("RAZAO_SOCIAL_TRANSPORTADORA")).SetAsString(S("NOME MANTIDO"));
        d.DBEdit_TransportadoraExit(d.DBEdit_Transportadora);
        EXPECT_EQ(n.FieldByName(S("RAZAO_SOCIAL_TRANSPORTADORA")).AsString(), S("NOME MANTIDO"));
        n.FieldByName(S("SEQUENCIAL_TRANSPORTADORA")).Clear();
        d.DBEdit_TransportadoraExit(d.DBEdit_Transportadora);
        EXPECT_TRUE(n.FieldByName(S("RAZAO_SOCIAL_TRANSPORTADORA")).IsNull());

        EXPECT_FALSE(d.usuario_autorizado_alterar_notas());
        testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_valor_nota = 1 WHERE username = 'ANA'");
        EXPECT_TRUE(d.usuario_autorizado_alterar_notas());
        testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_valor_nota = 0 WHERE username = 'ANA'");
        suprimento = valor(S("SELECT current_setting('kavro_mat.nota_suprimento', true)"));
        d.Cancela();
    });
    EXPECT_EQ(mensagens, (QStringList{S("Modelo do Documento inválido ou não cadastrado!"), S(NcmDesconhecido),
                                      S(NcmDesconhecido), S(NcmDesconhecido)}));
    abre(9117, [&](TF_NotasEntradaDetalhe &d) { EXPECT_FALSE(d.DBEdit_ChaveAcessoNFe->isEnabled()); }); // model 01
    abre(9119, [&](TF_NotasEntradaDetalhe &d) { EXPECT_FALSE(d.DBEdit_ChaveAcessoNFe->isEnabled()); }); // printed
    EXPECT_EQ(suprimento, S("1")); // origin M, not a customer return
    EXPECT_EQ(valor(S("SELECT current_setting('kavro_mat.nota_suprimento', true)")), S("0")); // a customer return
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// With the "Financeiro" tab shown, a distribution of 900.00 on an invoice
// of 1,250.00 keeps the window open on that tab, from whichever tab the
// clerk closes; a matching one lets it close.
TEST_F(NotasEntradaTest, RateioQueNaoConfereNaoFecha)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = '2026-01-01';"
                           " INSERT INTO kavro_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, valor)"
                           " VALUES (9111, '1', 500), (9111, '1', 400)");
    const QString mensagem = S("O total do rateio custo ( 900,00 ) não confere com o \nvalor da nota ( 1.250,00 ) !");
    // From every tab the invoice shows.
    int abas = 0;
    for (int i = 0; i < 10; ++i) {
        mensagens.clear();
        bool visivel = false;
        abre(9111, [&](TF_NotasEntradaDetalhe &d) {
            TabSheet *aba = qobject_cast<TabSheet *>(d.PageControl1->widget(i));
            visivel = aba && abaVisivel(d, aba);
            if (visivel) {
                d.PageControl1->SetActivePage(aba);
                EXPECT_FALSE(d.Close()) << aba->objectName().toStdString();
                EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet9);
                EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
            }
            d.Cancela();
        });
        if (visivel) {
            ++abas;
            EXPECT_EQ(mensagens.value(0), mensagem) << i;
        }
    }
    EXPECT_GE(abas, 2) << "Dados and Financeiro at least";
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada_custo SET valor = 850 WHERE sequencial_nota_entrada = 9111"
                           " AND valor = 500");
    mensagens.clear();
    abre(9111, [&](TF_NotasEntradaDetalhe &d) { EXPECT_TRUE(d.Close()); });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    testsupport::execAdmin("DELETE FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 9111;"
                           " UPDATE kavro.config_kavro SET data_sistema_custo_ne = NULL");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Unified chart of accounts: the account behind the header's commitment
// fills and locks its only cost object, leaves a choice among several, or
// clears the object of an account without cost centre.
TEST_F(NotasEntradaTest, ContaContabilDoCabecalho)
{
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        Field &objeto = d.MainTable->FieldByName(S("CODIGO_OBJETO_CUSTO"));
        d.verifica_conta_contabil(S("3.5.01"));
        EXPECT_EQ(objeto.AsInteger(), 100);
        EXPECT_TRUE(d.DBEdit47->ReadOnly());
        objeto.SetAsInteger(101);
        d.verifica_conta_contabil(S("4.1.01"));
        EXPECT_EQ(objeto.AsInteger(), 101);
        EXPECT_FALSE(d.DBEdit47->ReadOnly());
        d.verifica_conta_contabil(S("3.5.02"));
        EXPECT_TRUE(objeto.IsNull());
        EXPECT_TRUE(d.DBEdit47->ReadOnly());
        d.Cancela();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The header's modify statement: empty values stored as 0, a customer code
// 0 as none, and a return's carrier kept as stored.
TEST_F(NotasEntradaTest, GravacaoDoCabecalho)
{
    abre(9119, [&](TF_NotasEntradaDetalhe &d) {
        d.MainTable->FieldByName(S("DESPESAS_ACESSORIAS")).Clear();
        d.MainTable->FieldByName(S("SEQUENCIAL_TRANSPORTADORA")).SetAsInteger(7401);
        d.B_Grava->Click();
    });
    EXPECT_EQ(valor(S("SELECT despesas_acessorias || '|' || coalesce(sequencial_transportadora::text, '-') || '|' ||"
                      " conferida FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9119")),
              S("0.00|-|N"));
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        d.MainTable->FieldByName(S("SEQUENCIAL_TRANSPORTADORA")).SetAsInteger(1);
        d.MainTable->FieldByName(S("CODIGO_CLIENTE")).SetAsInteger(0);
        d.B_Grava->Click();
    });
    EXPECT_EQ(valor(S("SELECT sequencial_transportadora || '|' || coalesce(codigo_cliente::text, '-')"
                      " FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9111")),
              S("1|-"));
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET sequencial_transportadora = NULL, despesas_acessorias = NULL,"
                           " conferida = NULL, codigo_cliente = NULL WHERE sequencial_nota_entrada IN (9111, 9119);"
                           " UPDATE kavro_mat.nota_entrada SET codigo_cliente = 9101 WHERE sequencial_nota_entrada = 9119");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// One purchase invoice per company, supplier, number, series and model,
// whatever the spelling: a number another invoice of the supplier holds is
// refused with the clerk's message when its series differs only by zeros or
// blanks, or one model is empty (read as its category's) and the other the
// same (the database's key refuses it from any other writer); a cancelled
// invoice's number is free.
TEST_F(NotasEntradaTest, UmaNotaPorDocumentoDoFornecedor)
{
    const auto numera = [&](int numero) {
        abre(9117, [&](TF_NotasEntradaDetalhe &d) {
            d.MainTable->FieldByName(S("NOTA_ENTRADA")).SetAsInteger(numero);
            d.B_Grava->Click();
            if (d.MainTable->State() != DataSetState::Browse)
                d.Cancela();
        });
        return valor(S("SELECT nota_entrada FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117"));
    };
    // 9117: supplier 12, number 1107, series 1, model 01 (id 3). The other
    // invoice without a model of its own takes its category's: 01 for the
    // services category 9105.
    const struct {
        const char *caso, *serie, *modelo, *categoria;
    } casos[] = {
        {"a mesma grafia", "1", "3", "9104"},
        {"série com zeros à esquerda", "001", "3", "9104"},
        {"série com espaços", " 1 ", "3", "9104"},
        {"modelo vazio, o da categoria", "01", "NULL", "9105"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::execAdmin(std::string("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa,"
                                           " nota_entrada, serie, especie, situacao, origem, codigo_fornecedor,"
                                           " sequencial_categoria_entrada, id_modelo_documento_efd) VALUES (91179, 1, 1199, '") +
                               c.serie + "', 'NFP', 'F', 'F', 12, " + c.categoria + ", " + c.modelo + ")");
        mensagens.clear();
        EXPECT_EQ(numera(1199), S("1107"));
        EXPECT_EQ(mensagens, QStringList{S("Já existe a nota de entrada 1199 série 1 modelo 01 deste fornecedor nesta "
                                           "empresa (Senha 91179)! Uma nota de compra é lançada uma só vez.")});
        try {
            testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET nota_entrada = 1199 WHERE sequencial_nota_entrada = 9117");
            ADD_FAILURE() << "the same document stored twice";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(S("nota_entrada_documento"))) << e.what();
        }

        testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET situacao = 'C' WHERE sequencial_nota_entrada = 91179");
        mensagens.clear();
        EXPECT_EQ(numera(1199), S("1199"));
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
        testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET nota_entrada = 1107 WHERE sequencial_nota_entrada = 9117;"
                               " DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 91179;"
                               " DELETE FROM kavro.log_kavro");
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    // A goods invoice stored without a model is a model 55, its category's.
    testsupport::execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,"
                           " especie, situacao, origem, codigo_fornecedor, sequencial_categoria_entrada,"
                           " id_modelo_documento_efd) VALUES (91178, 1, 1200, '001', 'NFE', 'F', 'F', 12, 9101, NULL)");
    try {
        testsupport::execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada,"
                               " serie, especie, situacao, origem, codigo_fornecedor, sequencial_categoria_entrada,"
                               " id_modelo_documento_efd) VALUES (91179, 1, 1200, '1', 'NFE', 'F', 'F', 12, 9104, 1)");
        ADD_FAILURE() << "the same document stored twice";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(S("nota_entrada_documento"))) << e.what();
    }
    testsupport::execAdmin("DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada IN (91178, 91179)");
}

// Two clerks save one supplier's number at the same instant: the other
// clerk's invoice takes 1199 in a transaction still open when this window's
// check runs, so only the key stops this save; the clerk reads the check's
// own message naming the invoice that holds the number, not the database's.
TEST_F(NotasEntradaTest, ADocumentSavedAtTheSameInstantGivesTheChecksMessage)
{
    testsupport::execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,"
                           " especie, situacao, origem, codigo_fornecedor, sequencial_categoria_entrada,"
                           " id_modelo_documento_efd) VALUES (91179, 1, 1198, '1', 'NFP', 'F', 'F', 12, 9104, 3)");
    testsupport::SessaoParalela outro(""), vigia("");
    outro.exec(S("BEGIN"));
    outro.exec(S("UPDATE kavro_mat.nota_entrada SET nota_entrada = 1199, serie = '001' WHERE sequencial_nota_entrada = 91179"));
    // The other clerk commits once this window's save waits on the key.
    std::thread confirma([&] {
        for (int i = 0; i < 600; ++i) {
            if (vigia.valor(S("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                              "AND wait_event_type = 'Lock'")) != S("0"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        outro.exec(S("COMMIT"));
    });
    mensagens.clear();
    abre(9117, [&](TF_NotasEntradaDetalhe &d) {
        d.MainTable->FieldByName(S("NOTA_ENTRADA")).SetAsInteger(1199);
        d.B_Grava->Click();
        if (d.MainTable->State() != DataSetState::Browse)
            d.Cancela();
    });
    confirma.join();
    EXPECT_EQ(mensagens, QStringList{S("Já existe a nota de entrada 1199 série 1 modelo 01 deste fornecedor nesta empresa "
                                       "(Senha 91179)! Uma nota de compra é lançada uma só vez.")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(valor(S("SELECT nota_entrada FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117")), S("1107"));
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET nota_entrada = 1107 WHERE sequencial_nota_entrada = 9117;"
                           " DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 91179;"
                           " DELETE FROM kavro.log_kavro");
}

// Two clerks on one invoice: the save writes only what this clerk changed,
// so what another clerk saved meanwhile stays.
TEST_F(NotasEntradaTest, GravacaoSoDoQueOFuncionarioAlterou)
{
    abre(9117, [&](TF_NotasEntradaDetalhe &d) {
        d.MainTable->FieldByName(S("OBSERVACOES")).SetAsString(S("Conferida na portaria"));
        testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET documento = 'PED-77', observacao_manual_livro = 'Livro 3'"
                               " WHERE sequencial_nota_entrada = 9117");
        d.B_Grava->Click();
    });
    EXPECT_EQ(valor(S("SELECT observacoes || '|' || documento || '|' || observacao_manual_livro"
                      " FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117")),
              S("Conferida na portaria|PED-77|Livro 3"));
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET observacoes = NULL, documento = NULL,"
                           " observacao_manual_livro = NULL WHERE sequencial_nota_entrada = 9117");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Leaving the category box after choosing a customer-return category binds
// the sender box to the customer's tax number and empties the supplier's;
// a changed tax summary is checked by VALIDAR_NOTA_IMPOSTO when the window
// closes.
TEST_F(NotasEntradaTest, CategoriaDeDevolucaoEImpostosAoFechar)
{
    testsupport::execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada");
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_EQ(d.DBEdit1->DataField(), S("CGC_FORNECEDOR"));
        d.MainTable->FieldByName(S("SEQUENCIAL_CATEGORIA_ENTRADA")).SetAsInteger(9103);
        d.DBEdit28Exit(d.DBEdit28);
        EXPECT_EQ(d.DBEdit1->DataField(), S("CGC_CLIENTE"));
        EXPECT_EQ(d.Label1->Caption(), S("Cliente"));
        EXPECT_TRUE(d.MainTable->FieldByName(S("CGC_FORNECEDOR")).IsNull());
        d.Cancela();
        d.alterou_tributacao = true;
        d.Close();
    });
    EXPECT_EQ(valor(S("SELECT string_agg(rotina, ',') FROM kavro_mat.log_rotina_nota_entrada"
                      " WHERE sequencial_nota_entrada = 9111")),
              S("VALIDAR_NOTA_IMPOSTO"));
    EXPECT_EQ(valor(S("SELECT sequencial_categoria_entrada FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9111")),
              S("9101"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Leaving the sender box fills the supplier's code, name and entity from
// its tax number; an unknown tax number clears them. Closing an invoice
// that was only looked at asks nothing.
TEST_F(NotasEntradaTest, RemetentePeloCNPJ)
{
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        DataSet &n = *d.MainTable;
        n.FieldByName(S("CGC_FORNECEDOR")).SetAsString(S("12.345.678/0001-95"));
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_EQ(n.FieldByName(S("CODIGO_FORNECEDOR")).AsString() + u'|' +
                      n.FieldByName(S("NOME_CLIENTE_FORNECEDOR")).AsString(),
                  S("13|Companhia de Energia Paulista"));
        n.FieldByName(S("CGC_FORNECEDOR")).SetAsString(S("00.000.000/0000-00"));
        d.DBEdit1Exit(d.DBEdit1);
        EXPECT_TRUE(n.FieldByName(S("CODIGO_FORNECEDOR")).IsNull());
        EXPECT_TRUE(n.FieldByName(S("RAZAO_SOCIAL_FORNECEDOR")).IsNull());
        d.Cancela();
    });
    abre(9111, [&](TF_NotasEntradaDetalhe &d) { d.Close(); });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Country 5860 gives the invoice number the company's mask; the access key
// always has its own.
TEST_F(NotasEntradaTest, MascarasDoNumeroEDaChave)
{
    listadas(1, true, true, true);
    EXPECT_TRUE(lista->Q_Nota_Entrada->FieldByName(S("NOTA_ENTRADA")).EditMask().isEmpty());
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName(S("CHAVE_ACESSO_NFE")).EditMask(),
              S("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_"));
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 5860");
    lista->Q_ConfigKavro->Close();
    listadas(1, true, true, true);
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 55");
    EXPECT_EQ(lista->Q_Nota_Entrada->FieldByName(S("NOTA_ENTRADA")).EditMask(), S("999-999-9999999"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Browsing the list in edit mode marks an invoice whose changes were
// recorded after the list was read and posts the mark (ATUALIZA_NOTA_ENTRADA
// runs); the approval's viewer does neither (tested with the approval window).
TEST_F(NotasEntradaTest, RolagemMarcaOHistorico)
{
    testsupport::execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada");
    listadas(0, true, true, true);
    ASSERT_TRUE(localiza(9118));
    EXPECT_EQ(campo("HISTORICO"), S("0"));
    EXPECT_FALSE(lista->btnHistorico->Enabled());
    testsupport::execAdmin("INSERT INTO kavro_mat.historico_alteracao_nf_entrada (sequencial_nota_entrada, data, usuario,"
                           " nome_tabela, nome_campo, valor_anterior, valor_novo) VALUES"
                           " (9118, '2026-12-12 08:00', 'ANA', 'NOTA_ENTRADA', 'FRETE', '800.00', '850.00')");
    ASSERT_TRUE(localiza(9111));
    ASSERT_TRUE(localiza(9118));
    EXPECT_EQ(campo("HISTORICO"), S("1"));
    EXPECT_TRUE(lista->btnHistorico->Enabled());
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9118")),
              S("1"));
    testsupport::execAdmin("DELETE FROM kavro_mat.historico_alteracao_nf_entrada WHERE sequencial_nota_entrada = 9118;"
                           " DELETE FROM kavro_mat.log_rotina_nota_entrada");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The hidden new command (Ins) adds no header; the window's picture.
TEST_F(NotasEntradaTest, NovoDesligadoEImagemDaJanela)
{
    int linhas = 0;
    abre(9118, [&](TF_NotasEntradaDetalhe &d) {
        linhas = d.MainTable->RecordCount();
        d.B_NovoClick(nullptr);
        d.Novo1->Click();
        EXPECT_NE(d.MainTable->State(), DataSetState::Insert);
        EXPECT_EQ(d.MainTable->RecordCount(), linhas);
        EXPECT_FALSE(d.Novo1->Enabled());
        const QImage imagem = testsupport::windowPicture(&d, QStringLiteral(VALTRINO_TEST_OUT), S("nota_entrada_detalhe"));
        EXPECT_FALSE(testsupport::inkInField(imagem, &d, d.DBEdit4).isEmpty()) << "the number shows";
        d.Cancela();
    });
    EXPECT_GT(linhas, 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

class GerenciadorDeTeste : public TF_eDoc
{
public:
    inline static QStringList chamadas;
    bool Showing() const override { return true; }
    bool TabSheetNFeVisivel() const override { return true; }
    bool TabSheetNFSeVisivel() const override { return false; }
    void exibirLog(const QString &, int) override {}
    int gerenciarNFe(double id) override
    {
        chamadas << vIdentificador + u' ' + QString::number(id, 'f', 0) + (F_eDoc == this ? S(" global") : S(""));
        return 1;
    }
};

class CartaDeTeste : public TF_CartaCorrecaoEletronica
{
public:
    void gerenciarCCE(double, int &qtdeCCe) override { qtdeCCe = 3; }
};

// The electronic-document buttons: without the fiscal documents they say
// so; with them the manager gets the document and the list's name, and the
// correction letters' count comes back to the row.
TEST_F(NotasEntradaTest, BotoesDeDocumentoEletronico)
{
    listadas(0, true, true, true);
    ASSERT_TRUE(localiza(9112));
    lista->BtneDoc->Click();
    ASSERT_TRUE(localiza(9111));
    lista->BtneDoc->Click();
    lista->btnCartaCorrecao->Click();
    lista->btnEventos->Click();
    ASSERT_TRUE(localiza(9119));
    lista->btnEventos->Click();
    EXPECT_EQ(mensagens,
              (QStringList{S("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!"),
                           S(GerenciadorEDocIndisponivel), S(CartaCorrecaoIndisponivel),
                           S("Atenção! somente é possível visualizar eventos de NF-e com emissão própria."),
                           S(EventosNFeIndisponivel)}));

    RegistraGerenciadorEDoc([](QWidget *) { return std::make_unique<GerenciadorDeTeste>(); });
    RegistraCartaCorrecao([](QWidget *) { return std::make_unique<CartaDeTeste>(); });
    mensagens.clear();
    lista->BtneDoc->Click();
    EXPECT_EQ(GerenciadorDeTeste::chamadas, QStringList{S("Ex_F_Nota_Entrada_Novo 91119 global")});
    EXPECT_EQ(F_eDoc, nullptr);
    ASSERT_TRUE(localiza(9119));
    lista->btnCartaCorrecao->Click();
    EXPECT_EQ(campo("CCE"), S("3"));
    RegistraGerenciadorEDoc({});
    RegistraCartaCorrecao({});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The change history of an invoice, and an empty one.
TEST_F(NotasEntradaTest, HistoricoDeAlteracoes)
{
    QStringList vistas;
    const auto ve = [&](Form *w) {
        if (auto *h = dynamic_cast<TF_HistoricoAlteracaoNFEntrada *>(w)) {
            QStringList campos;
            for (h->Q_Historico->First(); !h->Q_Historico->Eof(); h->Q_Historico->Next())
                campos << h->Q_Historico->FieldByName(S("NOME_CAMPO")).AsString() + u'=' +
                              h->Q_Historico->FieldByName(S("VALOR_NOVO")).AsString();
            vistas << campos.join(u',');
        }
        return ModalResult::Cancel;
    };
    janela = ve;
    listadas(0, true, true, true);
    ASSERT_TRUE(localiza(9111));
    EXPECT_TRUE(lista->btnHistorico->Enabled());
    lista->btnHistorico->Click();
    ASSERT_TRUE(localiza(9118));
    EXPECT_FALSE(lista->btnHistorico->Enabled());
    lista->btnHistorico->Click();
    EXPECT_EQ(vistas, (QStringList{S("DESCONTOS=0.00,VALOR_TOTAL=1250.00"), QString()}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
