// The tab "Impostos" of the record window on the demo invoices: which lines
// the summary and the other taxes show by country and freight document, an
// other-tax line added through its window (the checks with their messages,
// the tax type's rules, the CFOP that must be an item's, the base's
// rounding), a summary line's observation stored, and the summary window
// without "new".
#include "purchases/invoices/U_NotasEntradaDetalheOutraTributacao.h"
#include "purchases/invoices/U_NotasEntradaDetalheTributacao.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/tests/NotasEntradaFixture.h"

namespace {

using namespace notas_entrada_teste;
using testsupport::execAdmin;

class TributacaoEntradaTest : public NotasEntradaTest
{
protected:
    void SetUp() override
    {
        NotasEntradaTest::SetUp();
        execAdmin("DELETE FROM kavro_mat.tributacao_entrada WHERE sequencial_tributacao_entrada >= 914000;"
                  " UPDATE kavro_mat.tributacao_entrada SET observacoes = NULL");
    }

    // The tax types a list shows for an invoice, country and freight flag.
    QString tipos(const char *Sql, int Nota, int Pais, int Frete)
    {
        Query q(S("Data_Base"));
        q.SQL.SetText(S(Sql));
        q.ParamByName(S("sequencial_nota_entrada")).SetAsInteger(Nota);
        if (q.FindParam(S("codigo_pais")))
            q.ParamByName(S("codigo_pais")).SetAsInteger(Pais);
        q.ParamByName(S("frete")).SetAsInteger(Frete);
        q.Open();
        QStringList t;
        for (q.First(); !q.Eof(); q.Next())
            t << q.FieldByName(S("CODIGO_TIPO_IMPOSTO")).AsString() + u'/' + q.FieldByName(S("CODIGO_TIPO_TRIBUTACAO")).AsString();
        t.sort();
        return t.join(u' ');
    }

    QString outras(int Nota = 9118)
    {
        return valor(QStringLiteral("SELECT COALESCE(string_agg(codigo_tipo_imposto || ':' || base_calculo || ':' ||"
                                    " aliquota || ':' || imposto_creditado || ':' || destacado || ':' ||"
                                    " coalesce(codigo_natureza_operacao::text, '-') || ':' ||"
                                    " coalesce(id_tipo_retencao_irrf::text, '-'), ' ' ORDER BY sequencial_tributacao_entrada), '')"
                                    " FROM kavro_mat.tributacao_entrada WHERE sequencial_nota_entrada = %1"
                                    " AND sequencial_tributacao_entrada >= 914000")
                         .arg(Nota));
    }
};

// Lines of every tax type on one invoice, treatment 1, and an ICMS line of
// treatment 2: with country 55 a freight document shows its ISS among the
// other taxes and not in the summary, any other invoice in the summary only;
// with another country every treatment-1 line is also an other tax.
TEST_F(TributacaoEntradaTest, FiltroDoResumoEDosOutrosImpostos)
{
    execAdmin("INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,"
              " codigo_tipo_imposto, codigo_tipo_tributacao) VALUES"
              " (914101, 9120, 1, 1), (914102, 9120, 2, 1), (914103, 9120, 3, 1), (914104, 9120, 4, 1),"
              " (914105, 9120, 5, 1), (914106, 9120, 11, 1), (914107, 9120, 1, 2), (914108, 9120, 5, 9)");
    struct Caso {
        int pais, frete;
        const char *resumo, *outras;
    };
    const Caso casos[] = {
        {55, 0, "1/1 1/2 11/1 2/1 3/1 4/1", "5/1"},
        {55, 1, "1/1 1/2 2/1 3/1 4/1", "11/1 5/1"},
        {5860, 0, "1/1 1/2 11/1 2/1 3/1 4/1", "1/1 11/1 2/1 3/1 4/1 5/1"},
        {5860, 1, "1/1 1/2 2/1 3/1 4/1", "1/1 11/1 2/1 3/1 4/1 5/1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.pais) + "/" + std::to_string(c.frete));
        EXPECT_EQ(tipos(TributacaoEntradaSQL::Resumo, 9120, c.pais, c.frete), S(c.resumo));
        EXPECT_EQ(tipos(TributacaoEntradaSQL::OutrosImpostos, 9120, c.pais, c.frete), S(c.outras));
    }
    execAdmin("DELETE FROM kavro_mat.tributacao_entrada WHERE sequencial_nota_entrada = 9120");
}

// Other-tax lines typed on the freight invoice 9118 (its item uses CFOP
// 1352): each check refuses with its message and stores nothing, a line
// that passes them is stored with the value its base gives.
TEST_F(TributacaoEntradaTest, OutroImpostoChecagensAoGravar)
{
    struct Caso {
        int tipo;
        const char *cfop;       // "" none
        const char *retencao;   // "" none
        double base, aliquota;
        QStringList mensagens;  // in order
        const char *gravada;    // none: nothing stored
    };
    const Caso casos[] = {
        {1, "1352", "", 100, 12, {S("Tipo imposto inválido !")}, nullptr},
        {2, "1352", "", 100, 12, {S("Tipo imposto inválido !")}, nullptr},
        {13, "1352", "", 100, 1, {S("Tipo imposto inválido !")}, nullptr},
        {12, "1352", "", 100, 1,
         {S("Atenção! Este tipo de imposto não é permitido para esta operação de entrada! Verifique o cadastro de Tipo Imposto!"),
          S("Tipo imposto inválido !")},
         nullptr},
        // The retention box has the focus: the save runs its exit first.
        {5, "1352", "", 1000, 1.5, {S("Atenção! Código Retenção não localizado. Por favor verifique.")}, nullptr},
        {5, "1352", "5952", 1000, 1.5,
         {S("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!"),
          S("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!")},
         nullptr},
        // A CFOP none of the items uses: refused on leaving it, and again by
        // the save, which leaves the box that has the focus first.
        {5, "1102", "1708", 1000, 1.5,
         {S("Natureza de Operação informada não pertence a nenhum dos itens da nota! Por favor verifique!"),
          S("Natureza de Operação informada não pertence a nenhum dos itens da nota! Por favor verifique!")},
         nullptr},
        {5, "", "1708", 1000, 1.5, {S("É obrigatório informar a Natureza de Operação! Por favor Verifique!")}, nullptr},
        {5, "1352", "1708", 1234.50, 1.5, {}, "5:1234.50:1.5000:18.52:0:1352:91401"},
        {11, "1352", "", 250000, 1.5, {}, "11:250000.00:1.5000:3750.00:1:1352:-"},
        {6, "1352", "", 1000, 3, {}, "6:1000.00:11.0000:110.00:0:1352:-"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + "/" + c.cfop + "/" + c.retencao);
        execAdmin("DELETE FROM kavro_mat.tributacao_entrada WHERE sequencial_tributacao_entrada >= 914000");
        mensagens.clear();
        outra = [&](Form *w) {
            auto *j = dynamic_cast<TF_NotasEntradaDetalheOutraTributacao *>(w);
            if (!j)
                return ModalResult::Cancel;
            EXPECT_FALSE(j->DBCheckBox1->isVisible()) << "a new line hides Destacado";
            DataSet &l = *j->MainTable;
            l.FieldByName(S("CODIGO_TIPO_IMPOSTO")).SetAsInteger(c.tipo);
            try {
                j->DBEdit4->OnExit(j->DBEdit4);
            } catch (const Abort &) {
            }
            if (*c.retencao) {
                l.FieldByName(S("CODIGO_RETENCAO")).SetAsString(S(c.retencao));
                try {
                    j->DBEdit6->OnExit(j->DBEdit6);
                } catch (const Abort &) {
                }
            }
            if (*c.cfop) {
                l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsString(S(c.cfop));
                try {
                    j->DBEdit5->OnExit(j->DBEdit5);
                } catch (const Abort &) {
                }
            }
            if (j->DBEdit2->isEnabled())
                l.FieldByName(S("ALIQUOTA")).SetAsFloat(c.aliquota);
            l.FieldByName(S("BASE_CALCULO")).SetAsFloat(c.base);
            j->DBEdit1->OnExit(j->DBEdit1);
            j->B_Grava->Click();
            if (j->isVisible())
                j->Cancela();
            return ModalResult::None;
        };
        abre(9118, [&](TF_NotasEntradaDetalhe &d) {
            try {
                d.b_adiciona_outros_impostos->Click();
            } catch (const Abort &) {
            }
            d.Cancela();
        });
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(outras(), c.gravada ? S(c.gravada) : QString());
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The summary of 9111: a line's observation stored through the summary
// window (the only thing it changes), which offers no "new"; the invoice's
// taxes are then validated when the record window closes.
TEST_F(TributacaoEntradaTest, ObservacaoDoResumoSemNovo)
{
    execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9111");
    outra = [&](Form *w) {
        auto *j = dynamic_cast<TF_NotasEntradaDetalheTributacao *>(w);
        if (!j)
            return ModalResult::Cancel;
        EXPECT_FALSE(j->B_Novo->isEnabled());
        EXPECT_FALSE(j->Novo1->Enabled());
        EXPECT_FALSE(j->cxDBRadioGroup1->isEnabled());
        EXPECT_FALSE(j->DBEdit5->isEnabled());
        const int linhas = j->MainTable->RecordCount();
        j->B_NovoClick(j->B_Novo);
        EXPECT_EQ(j->MainTable->RecordCount(), linhas) << "no line that could not be stored";
        j->MainTable->FieldByName(S("OBSERVACOES")).SetAsString(S("Crédito conferido"));
        j->B_Grava->Click();
        return ModalResult::None;
    };
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_EQ(d.Q_Grid_Tributacao->RecordCount(), 3);
        EXPECT_EQ(d.Q_Outra_Tributacao->RecordCount(), 0);
        EXPECT_FALSE(d.b_modifica_outros_impostos->isEnabled()) << "no other tax to change";
        d.PageControl1->SetActivePage(d.TabSheet3);
        ASSERT_TRUE(d.Q_Grid_Tributacao->Locate(S("SEQUENCIAL_TRIBUTACAO_ENTRADA"), Variant(911102.0)));
        d.b_update_tributacao->Click();
        EXPECT_TRUE(d.alterou_tributacao);
        d.Close();
    });
    EXPECT_EQ(valor(S("SELECT observacoes FROM kavro_mat.tributacao_entrada WHERE sequencial_tributacao_entrada = 911102")),
              S("Crédito conferido"));
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9111"
                      " AND rotina = 'VALIDAR_NOTA_IMPOSTO'")),
              S("1"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A customer return's other taxes are only shown: every box of the window
// is closed and only "&Sair" works; the tab offers neither add nor delete.
TEST_F(TributacaoEntradaTest, OutrosImpostosDaDevolucaoSoLeitura)
{
    execAdmin("INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,"
              " codigo_tipo_imposto, codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado,"
              " codigo_natureza_operacao) VALUES (914201, 9119, 5, 1, 100, 1.5, 1.5, 1202)");
    bool aberta = false;
    outra = [&](Form *w) {
        auto *j = dynamic_cast<TF_NotasEntradaDetalheOutraTributacao *>(w);
        if (!j)
            return ModalResult::Cancel;
        aberta = true;
        for (QWidget *c : std::initializer_list<QWidget *>{j->DBEdit4, j->DBEdit5, j->DBEdit1, j->DBEdit2, j->DBEdit3,
                                                           j->b_imposto, j->B_Grava})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_TRUE(j->B_Sair->isEnabled());
        return ModalResult::Cancel;
    };
    abre(9119, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_FALSE(d.b_adiciona_outros_impostos->isEnabled());
        EXPECT_FALSE(d.b_del_tributacao->isEnabled());
        ASSERT_EQ(d.Q_Outra_Tributacao->RecordCount(), 1);
        F_NotasEntradaDetalheOutraTributacao->AlteraRegistro(d.Q_Outra_Tributacao);
        d.Cancela();
    });
    EXPECT_TRUE(aberta);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
