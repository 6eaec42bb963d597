// The financial distribution of invoice 9111 (origin M, 1,250.00, company 1)
// through the record window's tab "Financeiro" and the line window, as ANA:
// lines added with the amount still to distribute, changed and deleted; the
// checks of a line before it is stored, without and with the unified chart;
// who may change or delete; the allocation table; the header's commitment
// and cost object.
#include "foundation/U_KAVRO.h"
#include "purchases/invoices/U_NotasEntradaDetalheCusto.h"
#include "purchases/invoices/tests/NotasEntradaFixture.h"
#include "platform/types/Exception.h"

namespace {

using notas_entrada_teste::S;
using testsupport::execAdmin;

class NotasEntradaDistribuicaoTest : public notas_entrada_teste::NotasEntradaTest
{
protected:
    void SetUp() override
    {
        NotasEntradaTest::SetUp();
        execAdmin("UPDATE kavro.config_kavro SET data_sistema_custo_ne = DATE '2026-01-01'");
        // Questions take the answers of `perguntas` (No once none is left).
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            switch (r.kind) {
            case ModalRequest::Kind::Message:
                mensagens << r.text;
                if (!(r.buttons & mbYes))
                    return ModalResult::OK;
                return perguntas.isEmpty() ? ModalResult::No : perguntas.takeFirst();
            case ModalRequest::Kind::Window:
                return janela ? janela(r.window) : ModalResult::Cancel;
            default:
                return ModalResult::Cancel;
            }
        });
    }
    void TearDown() override
    {
        hook_.reset();
        execAdmin("DELETE FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada IN (9111, 9121);"
                  " DELETE FROM kavro_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 9111;"
                  " UPDATE kavro_mat.nota_entrada SET id_modelo_documento_efd = 1 WHERE sequencial_nota_entrada = 9121;"
                  " UPDATE kavro.config_kavro SET data_sistema_custo_ne = NULL, plano_contas_unificado = 0,"
                  " aprovacao_pagamento = 0;"
                  " UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 1, alterar_distribuicao = NULL"
                  " WHERE username = 'ANA'");
        NotasEntradaTest::TearDown();
    }

    static TF_NotasEntradaDetalheCusto *custo() { return F_NotasEntradaDetalheCusto; }

    // The line window as a user: the commitment, cost object and account
    // typed (value kept unless given), then "&Grava"; a refused line is
    // cancelled. What the window proposed is kept.
    std::function<ModalResult(Form *)> digita(const char *empenho, int objeto, const char *conta = "",
                                              double valor = -1)
    {
        return [this, empenho, objeto, conta, valor](Form *w) {
            if (w != custo())
                return ModalResult::Cancel;
            DataSet &l = *custo()->MainTable;
            proposto = l.FieldByName(S("VALOR")).AsString();
            aDistribuir = custo()->lblADistribuir->Caption();
            objetoAberto = custo()->DBEdit1->isEnabled();
            l.FieldByName(S("CODIGO_EMPENHO")).SetAsString(S(empenho));
            if (objeto)
                l.FieldByName(S("CODIGO_OBJETO_CUSTO")).SetAsInteger(objeto);
            else
                l.FieldByName(S("CODIGO_OBJETO_CUSTO")).Clear();
            l.FieldByName(S("CONTA")).SetAsString(S(conta));
            if (valor >= 0)
                l.FieldByName(S("VALOR")).SetAsFloat(valor);
            custo()->B_Grava->Click();
            if (custo()->isVisible())
                custo()->Cancela();
            return ModalResult::None;
        };
    }

    QString linhas(int nota = 9111)
    {
        return valor(QStringLiteral("SELECT COALESCE(string_agg(codigo_empenho || ':' || coalesce(codigo_objeto_custo::text,"
                                    " '-') || ':' || coalesce(codigo_conta_contabil::text, '-') || '=' || valor ||"
                                    " coalesce(origem, ''), ' ' ORDER BY id_nota_entrada_custo), '')"
                                    " FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada = %1")
                         .arg(nota));
    }

    QList<ModalResult> perguntas;
    QString proposto, aDistribuir;
    bool objetoAberto = false;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};

// A new line takes what is still to distribute and may take any value; a
// complete distribution takes no new line; a line is changed and deleted
// (from the grid's menu, after the question) and the totals follow.
TEST_F(NotasEntradaDistribuicaoTest, AdicionaModificaExclui)
{
    QStringList totais;
    const auto anota = [&](TF_NotasEntradaDetalhe &d) {
        totais << d.lblValorNota->Caption() + S("|") + d.lblDistribuido->Caption() + S("|") + d.lblADistribuir->Caption();
    };
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_TRUE(abaVisivel(d, d.TabSheet9));
        anota(d);
        outra = digita("503", 100, "", 1000);
        d.b_AdicionaCusto->Click();
        EXPECT_EQ(proposto, S("1250"));
        EXPECT_EQ(aDistribuir, S("1.250,00"));
        anota(d);
        outra = digita("4.1.01", 101);
        d.b_AdicionaCusto->Click();
        EXPECT_EQ(proposto, S("250"));
        anota(d);

        bool abriu = false;
        outra = [&](Form *) {
            abriu = true;
            return ModalResult::Cancel;
        };
        mensagens.clear();
        d.b_AdicionaCusto->Click();
        EXPECT_FALSE(abriu);
        EXPECT_EQ(mensagens, QStringList{S("Não há mais Saldo a ser Distribuído!!!")});

        ASSERT_TRUE(d.Q_DistribuicaoCusto->Locate(S("CODIGO_EMPENHO"), Variant(S("503"))));
        outra = digita("503", 100, "", 900);
        d.b_ModificaCusto->Click();
        anota(d);
        ASSERT_TRUE(d.Q_DistribuicaoCusto->Locate(S("CODIGO_EMPENHO"), Variant(S("4.1.01"))));
        perguntas = {ModalResult::Yes};
        d.MenuItem8->Click();
        anota(d);
        d.Cancela();
    });
    EXPECT_EQ(totais, (QStringList{S("1.250,00|0,00|1.250,00"), S("1.250,00|1.000,00|250,00"),
                                   S("1.250,00|1.250,00|0,00"), S("1.250,00|1.150,00|100,00"),
                                   S("1.250,00|900,00|350,00")}));
    EXPECT_EQ(linhas(), S("503:100:-=900.00M"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The checks of a line before it is stored, in their order, without and
// with the unified chart; a refused line is not stored.
TEST_F(NotasEntradaDistribuicaoTest, ChecagensDaLinha)
{
    struct Caso {
        bool unificado;
        const char *empenho;
        int objeto;
        const char *conta;
        const char *mensagem; // none: stored as `gravada`
        const char *gravada;
    };
    const Caso casos[] = {
        {false, "", 100, "", "Cadastre um empenho válido!", nullptr},
        {false, "503", 103, "", "Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!", nullptr},
        {false, "509", 100, "", "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
         nullptr},
        {false, "503", 100, "9.9.99", "Conta Contábil inválida !", nullptr},
        {false, "503", 100, "4.1", "Conta Contábil não é do último nível !", nullptr},
        {false, "503", 100, "4.1.01", nullptr, "503:100:1004=1250.00M"},
        {true, "4.1.01", 102, "", "Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!", nullptr},
        {true, "3.5.01", 0, "", "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
         nullptr},
        {true, "3.5.90", 0, "", "Conta Contábil não é do último nível !", nullptr},
        {true, "3.5.91", 0, "",
         "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
         "configurá-la no cadastro de Plano de Contas! ",
         nullptr},
        {true, "3.5.02", 100, "", nullptr, "3.5.02:-:6452=1250.00M"},
        {true, "4.1.01", 101, "", nullptr, "4.1.01:101:1004=1250.00M"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.empenho) + "/" + std::to_string(c.objeto) + "/" + c.conta);
        execAdmin(c.unificado ? "UPDATE kavro.config_kavro SET plano_contas_unificado = 1"
                              : "UPDATE kavro.config_kavro SET plano_contas_unificado = 0");
        execAdmin("DELETE FROM kavro_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 9111");
        mensagens.clear();
        abre(9111, [&](TF_NotasEntradaDetalhe &d) {
            outra = digita(c.empenho, c.objeto, c.conta);
            d.b_AdicionaCusto->Click();
            d.Cancela();
        });
        EXPECT_TRUE(objetoAberto) << "a new line's cost object is open, whatever the last line's account did";
        EXPECT_EQ(mensagens.value(0), c.mensagem ? S(c.mensagem) : QString());
        EXPECT_EQ(linhas(), c.gravada ? S(c.gravada) : QString());
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Who may change or delete: a line of the items' own split is never changed
// here (but deleted); without the right nothing opens; with payment approval
// an approved or endorsed payable of the invoice blocks a user whose
// ALTERAR_DISTRIBUICAO is 0, wherever it stands among the payables.
TEST_F(NotasEntradaDistribuicaoTest, QuemAlteraEExclui)
{
    execAdmin("INSERT INTO kavro_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo,"
              " valor, origem) VALUES (9111, '503', 100, 1250, 'M');"
              " INSERT INTO kavro_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_empenho, valor)"
              " VALUES (9111, '503', 1250)");
    bool abriu = false;
    outra = [&](Form *) {
        abriu = true;
        return ModalResult::Cancel;
    };
    const auto altera = [&](int nota, bool exclui) {
        abriu = false;
        mensagens.clear();
        perguntas = {ModalResult::Yes};
        abre(nota, [&](TF_NotasEntradaDetalhe &d) {
            (exclui ? d.b_ExcluiCusto : d.b_ModificaCusto)->Click();
            d.Cancela();
        });
        return mensagens.value(0);
    };
    EXPECT_EQ(altera(9111, false), S("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da "
                                     "distribuição do item. Por favor, altere a distribuição pelo item !"));
    EXPECT_FALSE(abriu);
    EXPECT_EQ(altera(9111, true), S("Deseja excluir registro?"));
    EXPECT_EQ(linhas(), QString());

    // Invoice 9121: an approved and an endorsed payable, and a forecast
    // (its model set to one without access key, so that it saves).
    execAdmin("UPDATE kavro_mat.nota_entrada SET id_modelo_documento_efd = 3 WHERE sequencial_nota_entrada = 9121");
    execAdmin("INSERT INTO kavro_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, valor, origem)"
              " VALUES (9121, '503', 5400, 'M')");
    execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 0 WHERE username = 'ANA'");
    EXPECT_EQ(altera(9121, false), S("Usuário não possui permissão para alterar a Distribuição Financeira !"));
    EXPECT_EQ(altera(9121, true), S("Usuário não possui permissão para excluir a Distribuição Financeira !"));
    execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_distrib_fin = 1, alterar_distribuicao = 0"
              " WHERE username = 'ANA'");
    EXPECT_EQ(altera(9121, false), QString());
    EXPECT_TRUE(abriu) << "no payment approval";
    execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 1");
    EXPECT_EQ(altera(9121, false), S("Usuário não possui permissão para alterar a Distribuição Financeira de Títulos "
                                     "Aprovados ou Vistados !"));
    EXPECT_FALSE(abriu);
    EXPECT_EQ(altera(9121, true), S("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos "
                                    "Aprovados ou Vistados !"));
    EXPECT_EQ(linhas(9121), S("503:-:-=5400.00M"));
    execAdmin("UPDATE kavro_rh.funcionario SET alterar_distribuicao = 1 WHERE username = 'ANA'");
    EXPECT_EQ(altera(9121, false), QString());
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A new number stored by another save than the window's "&Grava" (here the
// close question's) writes its audit line with it, once.
TEST_F(NotasEntradaDistribuicaoTest, NumeroNovoGravadoPelaPerguntaTemAuditoria)
{
    execAdmin("UPDATE kavro.config_kavro SET ativa_log_auditoria = 0; DELETE FROM kavro.log_kavro");
    perguntas = {ModalResult::Yes};
    abre(9117, [&](TF_NotasEntradaDetalhe &d) {
        d.MainTable->FieldByName(S("NOTA_ENTRADA")).SetAsString(S("1199"));
        EXPECT_TRUE(d.Close());
    });
    EXPECT_EQ(mensagens.value(0), S("Dados alterados. Deseja gravar o registro?"));
    EXPECT_EQ(valor(S("SELECT nota_entrada FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9117")), S("1199"));
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro.log_kavro")), S("1"));
    EXPECT_TRUE(valor(S("SELECT observacao FROM kavro.log_kavro"))
                    .startsWith(S("(Alteração) Numero Antigo da Nota: 1107 - Numero Novo da Nota: 1199 - ")));
    execAdmin("UPDATE kavro_mat.nota_entrada SET nota_entrada = 1107 WHERE sequencial_nota_entrada = 9117;"
              " DELETE FROM kavro.log_kavro; UPDATE kavro.config_kavro SET ativa_log_auditoria = NULL");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The allocation table replaces the invoice's lines with its items' shares
// of the total, after the question naming the table; "No" writes nothing.
TEST_F(NotasEntradaDistribuicaoTest, TabelaDeRateio)
{
    execAdmin("INSERT INTO kavro_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, valor, origem)"
              " VALUES (9111, '503', 10, 'M')");
    for (const ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        mensagens.clear();
        perguntas = {resposta};
        QString distribuido;
        abre(9111, [&](TF_NotasEntradaDetalhe &d) {
            d.Edit2->SetText(S("1"));
            d.SpeedButton12->Click();
            distribuido = d.lblDistribuido->Caption();
            d.Cancela();
        });
        EXPECT_EQ(mensagens.value(0), S("Deseja incluir a Distribuição Financeira com base na Tabela "
                                        "Administração e manutenção?"));
        EXPECT_EQ(distribuido, resposta == ModalResult::Yes ? S("1.250,00") : S("10,00"));
    }
    EXPECT_EQ(linhas(), S("500:100:-=750.00T 500:101:-=500.00T"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The header's commitment and cost object: a commitment switched off or not
// financial and a cost object not active are refused with the box focused;
// an unknown commitment passes; the descriptions follow the codes.
TEST_F(NotasEntradaDistribuicaoTest, EmpenhoEObjetoDoCabecalho)
{
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        Field &empenho = d.MainTable->FieldByName(S("CODIGO_EMPENHO"));
        Field &objeto = d.MainTable->FieldByName(S("CODIGO_OBJETO_CUSTO"));
        const struct {
            const char *codigo;
            const char *mensagem;
        } empenhos[] = {{"501", "Empenho Desativado!!"}, {"502", "Empenho não ativado para Financeiro!!"},
                        {"999", nullptr}, {"500", nullptr}};
        for (const auto &e : empenhos) {
            mensagens.clear();
            empenho.SetAsString(S(e.codigo));
            if (e.mensagem)
                EXPECT_THROW(d.DBEdit46Exit(d.DBEdit46), Abort) << e.codigo;
            else
                EXPECT_NO_THROW(d.DBEdit46Exit(d.DBEdit46)) << e.codigo;
            EXPECT_EQ(mensagens.value(0), e.mensagem ? S(e.mensagem) : QString()) << e.codigo;
        }
        EXPECT_EQ(d.MainTable->FieldByName(S("DESCRICAO_EMPENHO")).AsString(), S("Manutenção de frota"));
        for (const int o : {103, 999}) {
            mensagens.clear();
            objeto.SetAsInteger(o);
            EXPECT_THROW(d.DBEdit47Exit(d.DBEdit47), Abort) << o;
            EXPECT_EQ(mensagens.value(0), S("Objeto de Custo não esta Ativo!!")) << o;
        }
        objeto.SetAsInteger(101);
        d.DBEdit47Exit(d.DBEdit47);
        EXPECT_EQ(d.MainTable->FieldByName(S("DESCRICAO_OBJETO_CUSTO")).AsString(), S("Manutenção"));
        d.Cancela();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// Invoice 9402 as the financial approval's "&Nota Fiscal" shows it: its
// items, tax summary and distribution, in lists the approver can move along
// but not edit; a tab change reads the distribution and its totals again.
TEST_F(NotasEntradaDistribuicaoTest, NotaDaAprovacaoComItensImpostosEDistribuicao)
{
    QStringList visto;
    janela = [&](Form *w) {
        auto *d = dynamic_cast<TF_NotasEntradaDetalhe *>(w);
        if (!d)
            return ModalResult::Cancel;
        visto << S("itens %1, impostos %2, linhas %3, distribuído %4")
                     .arg(d->Q_Item_Entrada->RecordCount())
                     .arg(d->Q_Grid_Tributacao->RecordCount())
                     .arg(d->Q_DistribuicaoCusto->RecordCount())
                     .arg(d->lblDistribuido->Caption());
        for (DBGrid *g : {d->DBGrid3, d->DBGrid4, d->DBGrid9})
            visto << g->objectName() + (g->isEnabled() && g->ReadOnly() ? S(" só leitura") : S(" ?"));
        d->Q_Item_Entrada->Last();
        visto << d->Q_Item_Entrada->FieldByName(S("CODIGO_MATERIAL")).AsString();
        visto << (d->b_modifica_item->isEnabled() ? S("modifica") : S("sem modifica"));
        execAdmin("UPDATE kavro_mat.nota_entrada_custo SET valor = CASE codigo_empenho WHEN '4.1.01' THEN 1900 ELSE 1000 END"
                  " WHERE sequencial_nota_entrada = 9402");
        d->PageControl1->SetActivePage(d->TabSheet3);
        visto << S("distribuído %1").arg(d->lblDistribuido->Caption());
        return ModalResult::Cancel;
    };
    MostraNotaEntradaConsulta(*lista, 1, DateTime::fromQDate(QDate(2026, 12, 7)), 9402);
    execAdmin("UPDATE kavro_mat.nota_entrada_custo SET valor = CASE codigo_empenho WHEN '4.1.01' THEN 2000 ELSE 1140 END"
              " WHERE sequencial_nota_entrada = 9402");
    EXPECT_EQ(visto, QStringList({S("itens 3, impostos 3, linhas 2, distribuído 3.140,00"), S("DBGrid3 só leitura"),
                                  S("DBGrid4 só leitura"), S("DBGrid9 só leitura"), S("75002"), S("sem modifica"),
                                  S("distribuído 2.900,00")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
