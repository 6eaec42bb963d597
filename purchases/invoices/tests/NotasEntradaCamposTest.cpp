// The record window's other header fields on the demo invoices: the
// transport modality and the vehicle plate, the letterhead, the memos' Tab
// key, the entry date by due dates and items, and a customer return's
// freight and insurance stored where the server reads them.
#include "purchases/invoices/tests/NotasEntradaFixture.h"
#include "platform/types/Exception.h"

namespace {

using notas_entrada_teste::S;
using testsupport::execAdmin;

class NotasEntradaCamposTest : public notas_entrada_teste::NotasEntradaTest
{
};

// A modality's plate flag shows or hides the plate; clearing the modality
// keeps the plate as it was; an unknown code is refused. The letterhead is
// the supplier's (its validity copied), an unknown number refused, an empty
// one clears it. Tab leaves the memos.
TEST_F(NotasEntradaCamposTest, ModalidadeTimbradoEMemos)
{
    abre(9111, [&](TF_NotasEntradaDetalhe &d) {
        DataSet &n = *d.MainTable;
        const auto modalidade = [&](const char *codigo) {
            Field &f = n.FieldByName(S("CODIGO_MODALIDADE_TRANSPORTE"));
            if (*codigo)
                f.SetAsString(S(codigo));
            else
                f.Clear();
            d.DBEdit17Exit(d.DBEdit_ModalidadeTransporte);
            return n.FieldByName(S("ID_MODALIDADE_TRANSPORTE")).AsString() + S("|") +
                   n.FieldByName(S("DESCRICAO_MODALIDADE_TRANSP")).AsString() + S("|") +
                   n.FieldByName(S("UTILIZA_PLACA")).AsString() + (d.DBEdit_Placa->isHidden() ? S("|oculta") : S("|placa"));
        };
        EXPECT_EQ(modalidade("2"), S("2|AÉREO|0|oculta"));
        EXPECT_EQ(modalidade("1"), S("1|RODOVIÁRIO|1|placa"));
        EXPECT_EQ(modalidade("2"), S("2|AÉREO|0|oculta"));
        EXPECT_EQ(modalidade(""), S("||0|oculta"));
        EXPECT_EQ(modalidade("1"), S("1|RODOVIÁRIO|1|placa"));
        EXPECT_EQ(modalidade(""), S("||0|placa"));
        mensagens.clear();
        n.FieldByName(S("CODIGO_MODALIDADE_TRANSPORTE")).SetAsString(S("9"));
        EXPECT_THROW(d.DBEdit17Exit(d.DBEdit_ModalidadeTransporte), Abort);
        EXPECT_EQ(mensagens, QStringList{S("Modalidade de Transporte não encontrada!")});

        const auto timbrado = [&](const char *numero) {
            n.FieldByName(S("NUMERO_TIMBRADO")).SetAsString(S(numero));
            d.DBETimbradoExit(d.DBETimbrado);
            return n.FieldByName(S("ID_CONTROLE_TIMBRADO")).AsString() + S("|") +
                   n.FieldByName(S("DATA_VALIDADE")).AsString();
        };
        EXPECT_EQ(timbrado("4410"), S("9124|30/06/2027"));
        mensagens.clear();
        EXPECT_THROW(timbrado("4411"), Abort);
        EXPECT_EQ(mensagens, QStringList{S("Número Timbrado inválido ou não cadastrado! Por favor, verifique!")});
        EXPECT_EQ(timbrado(""), S("|"));

        EXPECT_TRUE(d.DBMemo_Observacoes->tabChangesFocus());
        EXPECT_TRUE(d.DBMemo_ObservacaoLivro->tabChangesFocus());
        d.Cancela();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The entry date may change only while the invoice has no due date and no
// item with a material; a customer return keeps the box as the window set it.
TEST_F(NotasEntradaCamposTest, DataDeEntradaPelosVencimentosEItens)
{
    const auto entradaAberta = [&](int nota) {
        bool aberta = false;
        abre(nota, [&](TF_NotasEntradaDetalhe &d) {
            aberta = d.DBDateEdit3->isEnabled();
            d.Cancela();
        });
        return aberta;
    };
    EXPECT_TRUE(entradaAberta(9117));
    execAdmin("INSERT INTO kavro_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar) VALUES (9117, 5920)");
    EXPECT_FALSE(entradaAberta(9117)) << "a due date";
    execAdmin("DELETE FROM kavro_mat.vencimentos_nota WHERE sequencial_nota_entrada = 9117");
    execAdmin("INSERT INTO kavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, sequencial_material)"
              " VALUES (911701, 9117, NULL)");
    EXPECT_TRUE(entradaAberta(9117)) << "an item without material";
    execAdmin("UPDATE kavro_mat.item_entrada SET sequencial_material = 7 WHERE sequencial_item_entrada = 911701");
    EXPECT_FALSE(entradaAberta(9117)) << "an item with a material";
    execAdmin("DELETE FROM kavro_mat.item_entrada WHERE sequencial_item_entrada = 911701");

    // The financial approval's viewer leaves the box closed, and its lists
    // usable but read-only.
    bool aberta = true;
    QStringList grades;
    janela = [&](Form *w) {
        if (auto *d = dynamic_cast<TF_NotasEntradaDetalhe *>(w)) {
            aberta = d->DBDateEdit3->isEnabled();
            for (DBGrid *g : {d->DBGrid3, d->DBGrid4, d->DBGrid5, d->DBGrid9})
                grades << g->objectName() + (g->isEnabled() ? S(" usável") : S(" desligada")) +
                              (g->ReadOnly() ? S(" só leitura") : S(" editável"));
        }
        return ModalResult::Cancel;
    };
    MostraNotaEntradaConsulta(*lista, 1, DateTime::fromQDate(QDate(2026, 12, 10)), 9117);
    EXPECT_FALSE(aberta);
    EXPECT_EQ(grades, QStringList({S("DBGrid3 usável só leitura"), S("DBGrid4 usável só leitura"),
                                   S("DBGrid5 usável só leitura"), S("DBGrid9 usável só leitura")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A customer return's freight: the invoice's freight is the sum of its
// return notes' lines, stored and committed (another session reads it), and
// the return takes freight and insurance; without freight or insurance on
// the lines the return keeps its values while the invoice's freight is 0.
TEST_F(NotasEntradaCamposTest, FreteESeguroDaDevolucao)
{
    execAdmin("INSERT INTO kavro_ven.devolucao_cliente_nota (id_devolucao_cliente_nota, id_devolucao_cliente)"
              " VALUES (91191, 9119);"
              " INSERT INTO kavro_ven.devolucao_cliente_item (id_devolucao_cliente_item, id_devolucao_cliente_nota,"
              " valor_frete, valor_seguro) VALUES (1, 91191, 12.50, 3.00), (2, 91191, 7.50, NULL)");
    const auto atualiza = [&] {
        abre(9119, [&](TF_NotasEntradaDetalhe &d) {
            d.AtualizaValorNota();
            EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
            d.Cancela();
        });
        return valorAdmin(S("SELECT n.frete || '|' || coalesce(d.valor_frete::text, '-') || '|' ||"
                            " coalesce(d.valor_seguro::text, '-') FROM kavro_mat.nota_entrada n"
                            " JOIN kavro_ven.devolucao_cliente d ON d.sequencial_nota_entrada = n.sequencial_nota_entrada"
                            " WHERE n.sequencial_nota_entrada = 9119"));
    };
    EXPECT_EQ(atualiza(), S("20.00|20.00|3.00"));
    execAdmin("UPDATE kavro_ven.devolucao_cliente_item SET valor_frete = 0, valor_seguro = 0");
    EXPECT_EQ(atualiza(), S("0.00|20.00|3.00"));
    execAdmin("DELETE FROM kavro_ven.devolucao_cliente_item WHERE id_devolucao_cliente_nota = 91191;"
              " DELETE FROM kavro_ven.devolucao_cliente_nota WHERE id_devolucao_cliente_nota = 91191;"
              " UPDATE kavro_ven.devolucao_cliente SET valor_frete = NULL, valor_seguro = NULL;"
              " UPDATE kavro_mat.nota_entrada SET frete = 0 WHERE sequencial_nota_entrada = 9119");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
