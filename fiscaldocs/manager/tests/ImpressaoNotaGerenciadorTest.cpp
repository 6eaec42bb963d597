#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocCancelamento.h"
#include "fiscaldocs/manager/U_eDocValidaNumeroNota.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

// Notes printed on pre-printed forms from the manager's printed-form panel:
// company 1 set not to issue NF-e, the 51 notes of demo shipping list 1 in
// editing on category 7402 (layout 1 of db/858_edoc_impressao_demo.sql).

namespace {

using U_eDoc::TF_eDocValidaNumeroNota;

class ImpressaoNotaTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        executa(u"UPDATE kavro_ven.parametros SET utiliza_nfe = 0 WHERE codigo_empresa = 1"_qs);
        executa(u"UPDATE kavro_ven.categoria_pedido SET id_layout_nota_fiscal = 1"_qs);
        // The binary's tests share one database copy: each starts from the same notes.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D', categoria = 7402, modelo = '1', serie = '1',"
                " data_criacao = TIMESTAMP '2026-12-17 08:00:00' WHERE id_nota_fiscal BETWEEN 833101 AND 833151"_qs);
        saidaAntiga = TF_eDoc::SaidaImpressaoNota();
        TF_eDoc::SaidaImpressaoNota() = [this](Report &relatorio, const QString &) {
            relatorio.prepare();
            impressas << relatorio.page(0).texts();
            paginas << relatorio.page(0).sizeMm();
        };
    }
    void TearDown() override
    {
        TF_eDoc::SaidaImpressaoNota() = saidaAntiga;
        GerenciadorEdocTeste::TearDown();
    }

    // Ticks the notes of `ids` in the shipping-list grid.
    static void marcaNotas(TF_eDoc &w, const QList<int> &ids)
    {
        Query &q = *w.Q_Romaneio;
        for (q.First(); !q.Eof(); q.Next()) {
            q.Edit();
            q.FieldByName(u"sel"_qs).SetAsInteger(ids.contains(q.FieldByName(u"id_nota_fiscal"_qs).AsInteger()) ? 1 : 0);
            q.Post();
        }
    }

    // Ticks the first `n` notes of the shipping-list grid, unticks the rest.
    static void marca(TF_eDoc &w, int n)
    {
        Query &q = *w.Q_Romaneio;
        int linha = 0;
        for (q.First(); !q.Eof(); q.Next(), ++linha) {
            q.Edit();
            q.FieldByName(u"sel"_qs).SetAsInteger(linha < n ? 1 : 0);
            q.Post();
        }
    }

    // Opens shipping list 1, ticks `n` notes and presses "Imprime"; the
    // confirmation is answered with `numero`.
    void imprime(int n, const QString &numero = {})
    {
        TF_eDoc *w = novaJanela();
        listaRomaneio(1);
        janela = [&, w](Form *f) {
            if (auto *c = dynamic_cast<TF_eDocValidaNumeroNota *>(f)) {
                perguntado << c->v_numero_nota;
                c->Edit1->SetText(numero);
                c->SpeedButton2->Click();
                return c->GetModalResult() == ModalResult::None ? ModalResult::Cancel : c->GetModalResult();
            }
            marca(*w, n);
            w->btnImprimeNota->Click();
            return ModalResult::Cancel;
        };
        w->gerenciarRomaneio();
    }

    // The note numbers printed, in order (the header's number on each page).
    QStringList numerosImpressos() const
    {
        QStringList numeros;
        for (const QStringList &textos : impressas)
            for (const QString &t : textos)
                if (t.size() == 4 && t.startsWith(u'5'))
                    numeros << t;
        return numeros;
    }

    std::function<void(Report &, const QString &)> saidaAntiga;
    QList<QStringList> impressas;
    QList<QSizeF> paginas;
    QList<double> perguntado;
};

// 51 notes are refused before anything is asked; 50 print, each on its
// 18 x 18 cm form, and only the first note's number is confirmed.
TEST_F(ImpressaoNotaTeste, CinquentaImprimemCinquentaEUmaNao)
{
    imprime(51, u"5001"_qs);
    EXPECT_EQ(mensagens, QStringList{u"Atenção! Envio não permitido, selecione no máximo 50 Notas"_qs});
    EXPECT_TRUE(perguntado.isEmpty());
    EXPECT_TRUE(impressas.isEmpty());
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal BETWEEN 833101 AND 833151"
                    " AND situacao = 'A'"_qs),
              u"0"_qs);
    F_eDoc = nullptr;
    janelaAberta->Free();
    janelaAberta = nullptr;
    mensagens.clear();

    imprime(50, u"05001"_qs);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(perguntado, QList<double>{5001});
    ASSERT_EQ(impressas.size(), 50);
    QStringList esperados;
    for (int i = 1; i <= 50; ++i)
        esperados << QString::number(5000 + i);
    EXPECT_EQ(numerosImpressos(), esperados);
    for (const QSizeF &p : paginas) {
        EXPECT_NEAR(p.width(), 180, 0.5);
        EXPECT_NEAR(p.height(), 180, 0.5);
    }
    EXPECT_EQ(valor(u"SELECT string_agg(DISTINCT situacao, ',') FROM kavro_nfe.nota_fiscal"
                    " WHERE id_nota_fiscal BETWEEN 833101 AND 833150"_qs),
              u"A"_qs);
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 833151"_qs), u"D"_qs);
}

// The notes print in the order creation date, series, species, number; a
// note whose category has no layout stops the run there by the category's
// name, the ones before it stay printed. Cancelling the confirmation prints
// nothing.
TEST_F(ImpressaoNotaTeste, OrdemDeImpressaoECategoriaSemLayout)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET data_criacao = TIMESTAMP '2026-12-17 07:00:00'"
            " WHERE id_nota_fiscal = 833103"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET serie = '0' WHERE id_nota_fiscal = 833102"_qs);
    executa(u"UPDATE kavro_ven.categoria_pedido SET id_layout_nota_fiscal = NULL WHERE sequencial_categoria_pedido = 7401"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET categoria = 7401 WHERE id_nota_fiscal = 833104"_qs);
    imprime(5, u"5001"_qs); // the first note is 5003: the number does not match
    EXPECT_EQ(perguntado, QList<double>{5003});
    EXPECT_EQ(mensagens, QStringList{u"O Número de Documento informado (5001) não corresponde com a Sequencia correta de "
                                     "Numeração das Notas (5003). Por favor, verifique!"_qs});
    EXPECT_TRUE(impressas.isEmpty());
    F_eDoc = nullptr;
    janelaAberta->Free();
    janelaAberta = nullptr;
    mensagens.clear();
    perguntado.clear();

    imprime(5, u"5003"_qs);
    EXPECT_EQ(numerosImpressos(), (QStringList{u"5003"_qs, u"5002"_qs, u"5001"_qs}));
    EXPECT_EQ(mensagens, QStringList{u"Layout não cadastrado na Categoria VENDA COM MDF-E! Por favor, verifique!"_qs});
    EXPECT_EQ(valor(u"SELECT string_agg(id_nota_fiscal || situacao, ',' ORDER BY id_nota_fiscal) FROM kavro_nfe.nota_fiscal"
                    " WHERE id_nota_fiscal BETWEEN 833101 AND 833105"_qs),
              u"833101A,833102A,833103A,833104D,833105D"_qs);
}

// A note another clerk printed after the check is not printed again.
TEST_F(ImpressaoNotaTeste, NotaImpressaPorOutroNaoSaiDuasVezes)
{
    Database outro(u"OutroBalconista"_qs);
    outro.OpenLike(*db);
    TF_eDoc::SaidaImpressaoNota() = [this](Report &relatorio, const QString &) {
        relatorio.prepare();
        impressas << relatorio.page(0).texts();
        if (impressas.size() == 1) {
            Query q(u"OutroBalconista"_qs);
            q.SQL.SetText(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 833102"_qs);
            q.ExecSQL();
        }
    };
    imprime(3, u"5001"_qs);
    EXPECT_EQ(perguntado, QList<double>{5001});
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(numerosImpressos(), QStringList{u"5001"_qs});
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"Problemas ao setar a situação da Nota para Impressa! \r"_qs)) << erros[0].toStdString();
    EXPECT_EQ(valor(u"SELECT situacao FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 833103"_qs), u"D"_qs);
}

// "Integral" cancels a printed note with reprint 0, "Formulário" (enabled
// once an action ended on the shipping-list tab) with reprint 1; a note
// still in editing is refused by its situation.
TEST_F(ImpressaoNotaTeste, CancelamentoIntegralEFormulario)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal IN (833101, 833102)"_qs);
    executa(u"DELETE FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe'"_qs);
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    QStringList perguntas;
    QList<bool> formularioHabilitado;
    janela = [&, w](Form *f) {
        if (auto *c = dynamic_cast<U_eDoc::TF_eDocCancelamento *>(f)) {
            c->MemoJustificativaCancelamento->SetText(u"Formulário rasgado na impressora"_qs);
            c->B_Sair->Click();
            return ModalResult::OK;
        }
        ScopedModalHook sim([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window)
                return janela(r.window);
            perguntas << r.text;
            return ModalResult::Yes;
        });
        formularioHabilitado << w->BtnCancelaFormulario->Enabled();
        marcaNotas(*w, {833101});
        w->BtnCancelaIntegral->Click();
        formularioHabilitado << w->BtnCancelaFormulario->Enabled();
        marcaNotas(*w, {833102});
        w->BtnCancelaFormulario->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    EXPECT_EQ(formularioHabilitado, (QList<bool>{false, true}));
    EXPECT_EQ(perguntas, (QStringList{u"Deseja realmente Cancelar esta(s) Nota(s)?"_qs,
                                      u"Deseja realmente Cancelar esta(s) Nota(s)?"_qs}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe'"
                      " AND id_nota_fiscal = 833101"_qs)
                    .startsWith(u"0|Formulário rasgado na impressora"_qs));
    EXPECT_TRUE(valor(u"SELECT argumentos FROM kavro_nfe.chamada_pacote_nfe WHERE rotina = 'cancelar_nfe'"
                      " AND id_nota_fiscal = 833102"_qs)
                    .startsWith(u"1|Formulário rasgado na impressora"_qs));
}

// The confirmation compares numbers; an empty entry keeps it open.
TEST_F(ImpressaoNotaTeste, ConfirmacaoDoNumero)
{
    const struct {
        const char *digitado;
        bool fecha;
        const char *mensagem;
    } casos[] = {
        {"00123", true, nullptr},
        {"123", true, nullptr},
        {"", false, "É necessário informar o número da Nota!"},
        {"124", false,
         "O Número de Documento informado (124) não corresponde com a Sequencia correta de Numeração das Notas (123). "
         "Por favor, verifique!"},
    };
    for (const auto &caso : casos) {
        mensagens.clear();
        auto *c = Form::CreateForm<TF_eDocValidaNumeroNota>(nullptr);
        EXPECT_EQ(c->Caption(), u"Formulário de Confirmação"_qs);
        c->v_numero_nota = 123;
        c->Edit1->SetText(QString::fromUtf8(caso.digitado));
        c->SpeedButton2->Click();
        EXPECT_EQ(c->GetModalResult() == ModalResult::OK, caso.fecha) << caso.digitado;
        EXPECT_EQ(mensagens, caso.mensagem ? QStringList{QString::fromUtf8(caso.mensagem)} : QStringList()) << caso.digitado;
        c->Free();
    }
}

} // namespace
