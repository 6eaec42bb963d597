/*
 * Keeps two child lists of a customer, charge species and charge instructions, each on a
 * preferences page with a grid and three buttons. A click goes through Opera, which stores the
 * customer first, makes a record window for that one operation and runs the insert, change or
 * delete on the list's query. The query's events supply keys and defaults, and for species also
 * check the default flag. Both record windows share one class, and a FamiliaCobranca constant
 * gives each its code column, search and extra field. Descriptions joined from other tables are
 * refreshed in the row by the window and are not among the columns declared for writing.
 */
#include "entities/core/U_Entidade2_Cliente_Cobranca.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <array>

namespace CobrancaClienteSQL {

// The left join keeps a line whose species is not found. The type texts repeat those of
// DescricaoTipoCobranca, so a change in one must be made in the other, or a row would read
// differently after it is reread. The key as second sort column fixes the order of equal
// descriptions.
const char *const Especies = R"(SELECT /*PRG#4358*/ EC.ID_ESPECIE_COBRANCA_CLIENTE,
       EC.CODIGO_CLIENTE,
       EC.ID_ESPECIE_COBRANCA,
       EC.PADRAO,
       E.DESCRICAO AS DESCRICAO_ESPECIE_COBRANCA,
       CASE E.TIPO WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN 'Cheque-Pré'
                   ELSE 'À Vista' END AS TIPO_COBRANCA,
       CASE WHEN EC.PADRAO = 1 THEN 'Sim' ELSE 'Não' END AS DESCRICAO_PADRAO
  FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE EC
  LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA
 WHERE EC.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY E.DESCRICAO, EC.ID_ESPECIE_COBRANCA_CLIENTE)";

// Names the key and the columns that belong to the table itself. The species description and the
// two computed texts are left out, since they have no column there.
const TabelaGravada &TabelaEspecie()
{
    static const TabelaGravada t{"KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE",
                                 {"ID_ESPECIE_COBRANCA_CLIENTE"},
                                 {{"CODIGO_CLIENTE", nullptr, nullptr, true}, {"ID_ESPECIE_COBRANCA"}, {"PADRAO"}}};
    return t;
}

// An instruction missing from its table still shows, without a description, because of the left
// join. Lines come in key order.
const char *const Instrucoes = R"(SELECT /*PRG#4358*/ IC.ID_INSTRUCAO_CLIENTE,
       IC.CODIGO_CLIENTE,
       C.RAZAO_SOCIAL,
       IC.CODIGO_INSTRUCAO_COBRANCA,
       I.DESCRICAO,
       IC.COMPLEMENTO
  FROM KAVRO_FIN.INSTRUCAO_CLIENTE IC
  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = IC.CODIGO_CLIENTE
  LEFT JOIN KAVRO_FIN.INSTRUCAO_COBRANCA I ON I.CODIGO_INSTRUCAO_COBRANCA = IC.CODIGO_INSTRUCAO_COBRANCA
 WHERE IC.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY IC.ID_INSTRUCAO_CLIENTE)";

// RAZAO_SOCIAL and DESCRICAO come from the joined tables and so are not listed for writing.
const TabelaGravada &TabelaInstrucao()
{
    static const TabelaGravada t{"KAVRO_FIN.INSTRUCAO_CLIENTE",
                                 {"ID_INSTRUCAO_CLIENTE"},
                                 {{"CODIGO_CLIENTE", nullptr, nullptr, true}, {"CODIGO_INSTRUCAO_COBRANCA"}, {"COMPLEMENTO"}}};
    return t;
}

} // namespace CobrancaClienteSQL

namespace {

using namespace Construtores;

// The final true asks for the complement field. The search must keep the code as its second
// column, because b_buscaClick takes the result from there.
const FamiliaCobranca Instrucao{"TF_Entidade2_Cliente_Itens_Instrucao_Cobranca",
                                "Itens das Instruções de Cobrança",
                                "CODIGO_INSTRUCAO_COBRANCA",
                                "Instrução",
                                "DESCRICAO",
                                "b_familia",
                                "SELECT descricao \"Descrição\", codigo_instrucao_cobranca \"Código\" \n"
                                "FROM KAVRO_FIN.INSTRUCAO_COBRANCA",
                                true};
// The final false gives this window the default check box in place of the complement.
const FamiliaCobranca Especie{"TF_Entidade2_Cliente_Detalhe_Especie_Cobranca",
                              "Detalhes Espécie Cobrança ",
                              "ID_ESPECIE_COBRANCA",
                              "Espécie",
                              "DESCRICAO_ESPECIE_COBRANCA",
                              "b_especie",
                              "SELECT descricao \"Descrição\", id_especie_cobranca \"Código\" \n"
                              "FROM KAVRO_FIN.ESPECIE_COBRANCA",
                              false};

// A null dataset counts as not editing, so callers can pass MainTable without testing it first.
bool editando(const DataSet *d)
{
    return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

// Changes only the background role of a copied palette, so the control's other colours stay as
// they were.
void pinta(QWidget *w, bool habilitado)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, habilitado ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    w->setPalette(p);
}

// One column of a RetornaValoresCampos row (empty without row or column).
QString coluna(const std::unique_ptr<TParametrosCampos> &Linha, const char *Nome)
{
    // A missing row and an empty column both give an empty string; a caller that must tell them
    // apart has to test the row itself.
    Param *p = Linha ? Linha->FindParam(QLatin1String(Nome)) : nullptr;
    return p ? p->AsString() : QString();
}

} // namespace

// Whatever is not one of the three codes, an empty one included, is cash: "CH" gives "Cheque-Pré",
// "XX" gives "À Vista".
QString DescricaoTipoCobranca(const QString &Tipo)
{
    if (Tipo == QLatin1String("CO"))
        return QStringLiteral("Cobrança");
    if (Tipo == QLatin1String("CA"))
        return QStringLiteral("Carteira");
    if (Tipo == QLatin1String("CH"))
        return QStringLiteral("Cheque-Pré");
    return QStringLiteral("À Vista");
}

// --- The pages ---------------------------------------------------------------------------------

void CriaCobrancaCliente(TF_Entidade2_Cliente &Janela)
{
    new CobrancaCliente(Janela);
}

CobrancaCliente::CobrancaCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    setObjectName(QStringLiteral("CobrancaCliente"));
    Q_Especie_Cobranca = Consulta(this, QStringLiteral("Q_Especie_Cobranca"), QString::fromUtf8(CobrancaClienteSQL::Especies),
                                  CobrancaClienteSQL::TabelaEspecie());
    // The key and the customer are set on insertion, so the row is complete before the window
    // opens on it. PADRAO starts at 0, so a new species is not the default until the user marks
    // it.
    Q_Especie_Cobranca->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_CLIENTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.sq_especie_cobranca_cliente")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("PADRAO")).SetAsInteger(0);
    };
    // The check before the post concerns the row alone; the one after it counts over the list,
    // which must already contain the posted row.
    Q_Especie_Cobranca->BeforePost += [this](DataSet &q) { Q_Especie_CobrancaBeforePost(q); };
    Q_Especie_Cobranca->AfterPost += [this](DataSet &q) { Q_Especie_CobrancaAfterPost(q); };
    Q_Instrucao_Cliente = Consulta(this, QStringLiteral("Q_Instrucao_Cliente"),
                                   QString::fromUtf8(CobrancaClienteSQL::Instrucoes), CobrancaClienteSQL::TabelaInstrucao());
    Q_Instrucao_Cliente->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_INSTRUCAO_CLIENTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_INSTRUCAO_CLIENTE")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };

    // Builds one page and returns its grid. The arrays run in the fixed order add, modify, delete,
    // and destino holds the addresses of the members that receive the buttons.
    auto pagina = [&](const char *nome, Query *lista, const char *grade,
                      std::initializer_list<std::pair<const char *, const char *>> colunas,
                      std::array<const char *, 3> botoes, std::array<const char *, 3> rotulos,
                      std::array<SpeedButton **, 3> destino, void (CobrancaCliente::*clique)(QObject *)) {
        TabSheet *ts = Janela.PaginaPreferencias(QLatin1String(nome));
        auto *g = new DBGrid(ts, QLatin1String(grade), lista);
        for (const auto &[coluna, titulo] : colunas)
            g->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), 140);
        g->SetReadOnly(true);
        ts->AddRow(g);
        QWidget *barra = Barra(ts);
        // The click lambda copies this and clique, since it is called long after the constructor's
        // locals are gone.
        for (int i = 0; i < 3; ++i) {
            *destino[size_t(i)] = Botao(barra, QLatin1String(botoes[size_t(i)]), QString::fromUtf8(rotulos[size_t(i)]));
            (*destino[size_t(i)])->OnClick = [this, clique](QObject *s) { (this->*clique)(s); };
        }
        // Must follow the loop: only then do the three members point to buttons.
        Janela.AtalhosGrade(g, *destino[0], *destino[1], *destino[2]);
        return g;
    };
    // All three buttons share one handler, which tells them apart by the sender.
    DBGrid7 = pagina("tsEspecieCobranca", Q_Especie_Cobranca, "DBGrid7",
                     {{"ID_ESPECIE_COBRANCA", "Espécie"}, {"DESCRICAO_ESPECIE_COBRANCA", "Descrição"},
                      {"TIPO_COBRANCA", "Tipo"}, {"DESCRICAO_PADRAO", "Padrão"}},
                     {"SpeedButton11", "SpeedButton12", "SpeedButton13"}, {"Adiciona", "Modifica", "Exclui"},
                     {&SpeedButton11, &SpeedButton12, &SpeedButton13}, &CobrancaCliente::SpeedButto11Click);
    DBGrid6 = pagina("tsInstrucaoCobranca", Q_Instrucao_Cliente, "DBGrid6",
                     {{"CODIGO_INSTRUCAO_COBRANCA", "Instrução"}, {"DESCRICAO", "Descrição"}, {"COMPLEMENTO", "Complemento"}},
                     {"SpeedButton7", "SpeedButton9", "SpeedButton10"}, {"&Adiciona", "&Modifica", "&Exclui"},
                     {&SpeedButton7, &SpeedButton9, &SpeedButton10}, &CobrancaCliente::SpeedButton7Click);
}

void CobrancaCliente::Abre()
{
    AbreLista(Q_Especie_Cobranca);
    AbreLista(Q_Instrucao_Cliente);
}

// The argument is not used: both grids stay enabled and read-only in either state, so the lists
// can always be scrolled.
void CobrancaCliente::Habilita(bool)
{
    for (DBGrid *g : {DBGrid7, DBGrid6}) {
        g->setEnabled(true);
        g->SetReadOnly(true);
    }
}

// The window type is the template argument, so both lists share the same sequence of save, check
// and operation.
template <class Janela>
void CobrancaCliente::Opera(Query *Lista, Operacao O)
{
    if (!GravaAntesDoFilho(Lista))
        return;
    // Checked after the save. An empty list has nothing to modify or delete, but can still take a
    // new row.
    if (O != Operacao::Adiciona && Lista->IsEmpty())
        return;
    // Lives on the stack for this one operation. The lambda uses it by reference, so it has to run
    // before Opera returns.
    Janela item(&janela);
    OperaFilho(Lista, [&] {
        switch (O) {
        case Operacao::Adiciona:
            item.NovoRegistro(Lista);
            break;
        case Operacao::Modifica:
            item.AlteraRegistro(Lista);
            break;
        case Operacao::Exclui:
            item.ExcluiRegistro(Lista);
            break;
        }
    });
}

void CobrancaCliente::SpeedButto11Click(QObject *Sender)
{
    if (!SpeedButton11->isEnabled() && !SpeedButton12->isEnabled() && !SpeedButton13->isEnabled())
        return;
    // A sender that is neither of the first two buttons is treated as a delete, so another control
    // wired to this handler would need its own case.
    Opera<TF_Entidade2_Cliente_Detalhe_Especie_Cobranca>(
        Q_Especie_Cobranca, Sender == SpeedButton11   ? Operacao::Adiciona
                            : Sender == SpeedButton12 ? Operacao::Modifica
                                                      : Operacao::Exclui);
}

void CobrancaCliente::SpeedButton7Click(QObject *Sender)
{
    if (!SpeedButton7->isEnabled() && !SpeedButton9->isEnabled() && !SpeedButton10->isEnabled())
        return;
    // The same mapping as for the species: add and modify are recognised, the rest deletes.
    Opera<TF_Entidade2_Cliente_Itens_Instrucao_Cobranca>(
        Q_Instrucao_Cliente, Sender == SpeedButton7  ? Operacao::Adiciona
                             : Sender == SpeedButton9 ? Operacao::Modifica
                                                      : Operacao::Exclui);
}

void CobrancaCliente::Q_Especie_CobrancaBeforePost(DataSet &q)
{
    Field &padrao = q.FieldByName(QStringLiteral("PADRAO"));
    const bool marcado = padrao.AsInteger() == 1;
    // Null or a value other than 1 becomes 0, so the column holds just 0 or 1.
    if (!marcado)
        padrao.SetAsInteger(0);
    // The text is computed by the query, so it is set by hand for the grid to agree with the flag
    // before the list is read again.
    q.FieldByName(QStringLiteral("DESCRICAO_PADRAO")).SetAsString(marcado ? QStringLiteral("Sim") : QStringLiteral("Não"));
    const Variant id = q.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).Value();
    const auto especie = RetornaValoresCampos(QStringLiteral("KAVRO_FIN.ESPECIE_COBRANCA"),
                                              QStringLiteral("DESCRICAO, PERMITE_PADRAO"),
                                              QStringLiteral("ID_ESPECIE_COBRANCA"), QString(), id);
    // Only an explicit "0" refuses the default. A species that is not found, or whose permission
    // is empty, passes, and an unmarked row is not checked at all.
    if (marcado && especie && coluna(especie, "PERMITE_PADRAO") == QLatin1String("0")) {
        Dialogs::MessageDlg(QStringLiteral("A Espécie de cobrança ") + id.toString() + QStringLiteral(" - ")
                                + coluna(especie, "DESCRICAO")
                                + QStringLiteral(", não possui permissão para ser utilizada como padrão! Por favor, verifique!"),
                            MsgDlgType::Error, mbOK);
        // Thrown before the post, so the row is not stored and the user can correct it.
        throw Abort();
    }
}

// Only one species may be the default: a second one puts the row back in
// edit and stops the save.
void CobrancaCliente::Q_Especie_CobrancaAfterPost(DataSet &q)
{
    // The count below moves the cursor, so the row's key is remembered to find it again.
    const Variant atual = q.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA_CLIENTE")).Value();
    int padroes = 0;
    // Keeps the grid from following the cursor through the whole list.
    q.DisableControls();
    q.First();
    // Includes the row just posted. If one species was already the default and a second is marked,
    // the count reaches 2 and the save is refused.
    for (; !q.Eof(); q.Next())
        if (q.FieldByName(QStringLiteral("PADRAO")).AsInteger() == 1)
            ++padroes;
    // Has to come before the Edit below, which acts on the current row; without it the wrong line
    // would be opened.
    q.Locate(QStringLiteral("ID_ESPECIE_COBRANCA_CLIENTE"), atual);
    q.EnableControls();
    if (padroes >= 2) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO: É permitido informar apenas 1 (uma) Espécie de Cobrança como padrão! "
                                           "Por favor verifique."),
                            MsgDlgType::Warning, mbOK);
        q.Edit();
        throw Abort();
    }
}

// --- The record windows ------------------------------------------------------------------------

TF_Entidade2_Cliente_Item_Cobranca::TF_Entidade2_Cliente_Item_Cobranca(const FamiliaCobranca &Familia, QWidget *Owner)
    : TF_DetailGrid2(Owner), familia_(Familia)
{
    setObjectName(QLatin1String(Familia.Nome));
    SetCaption(QString::fromUtf8(Familia.Legenda));
    Panel *p = Client();
    DBEdit3 = Codigo(p, QStringLiteral("DBEdit3"), QString::fromUtf8(Familia.RotuloCodigo), QLatin1String(Familia.ColunaCodigo),
                     QLatin1String(Familia.ColunaDescricao));
    // The button is made along with the code field, and only its name and click are set here.
    b_busca = BotaoDePesquisa(DBEdit3);
    b_busca->setObjectName(QLatin1String(Familia.BotaoPesquisa));
    b_busca->OnClick = [this](QObject *s) { b_buscaClick(s); };
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    // Exactly one of the two controls is created, so code that uses DBEdit5 or DBCheckBox1 must
    // first know the family.
    if (Familia.Complemento)
        DBEdit5 = Campo(p, QStringLiteral("DBEdit5"), QStringLiteral("Complemento"), QStringLiteral("COMPLEMENTO"));
    else
        DBCheckBox1 = Marca(p, QStringLiteral("DBCheckBox1"), QStringLiteral("Padrão"), QStringLiteral("PADRAO"));
    FirstTabField = DBEdit3;
}

void TF_Entidade2_Cliente_Item_Cobranca::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit3;
    TF_DetailGrid2::FormShow(Sender);
    // Opening a stored instruction does not leave the code field, so the exit handler is called
    // once to set the complement's state. A species has no control that depends on its code.
    if (DBEdit5 && MainTable && MainTable->Active() && !MainTable->IsEmpty())
        DBEdit3Exit(DBEdit3);
}

void TF_Entidade2_Cliente_Item_Cobranca::b_buscaClick(QObject *)
{
    if (!MainTable || !b_busca->isEnabled())
        return;
    if (DBEdit3->isEnabled() && DBEdit3->isVisible())
        FocaControle(DBEdit3);
    // The search window is shared, so the statement and the options are set again before each
    // search.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(familia_.Pesquisa));
    // The second column of both search statements is the code.
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = false;
    const Variant escolhido = TF_PesquisaGlobal->Open();
    // Leaving without a choice returns before Edit, so the row is not put into edit for nothing.
    if (escolhido.isNull())
        return;
    if (!editando(MainTable))
        MainTable->Edit();
    MainTable->FieldByName(QLatin1String(familia_.ColunaCodigo)).SetValue(escolhido);
    // Setting the field from code does not make the control lose focus, so the description is
    // refreshed by an explicit call.
    DBEdit3Exit(DBEdit3);
}

void TF_Entidade2_Cliente_Item_Cobranca::DBEdit3Exit(QObject *)
{
    if (!MainTable || !MainTable->Active())
        return;
    const Variant codigo = MainTable->FieldByName(QLatin1String(familia_.ColunaCodigo)).Value();
    if (familia_.Complemento) {
        const auto instrucao = RetornaValoresCampos(QStringLiteral("KAVRO_FIN.INSTRUCAO_COBRANCA"),
                                                    QStringLiteral("DESCRICAO, TIPO_COMPLEMENTO"),
                                                    QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QString(), codigo);
        // A field can be written only while the row is being edited. The complement's state below
        // is set either way, which the call from FormShow depends on.
        if (editando(MainTable))
            MainTable->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(coluna(instrucao, "DESCRICAO"));
        // Only type "V" locks the complement. An unknown code gives an empty type, and the field
        // stays open.
        const bool livre = coluna(instrucao, "TIPO_COMPLEMENTO") != QLatin1String("V");
        DBEdit5->setEnabled(livre);
        pinta(DBEdit5, livre);
        return;
    }
    // For a species only row fields are updated, so outside edit there is nothing to do.
    if (!editando(MainTable))
        return;
    const auto especie = RetornaValoresCampos(QStringLiteral("KAVRO_FIN.ESPECIE_COBRANCA"), QStringLiteral("DESCRICAO, TIPO"),
                                              QStringLiteral("ID_ESPECIE_COBRANCA"), QString(), codigo);
    MainTable->FieldByName(QStringLiteral("DESCRICAO_ESPECIE_COBRANCA")).SetAsString(coluna(especie, "DESCRICAO"));
    // An unknown species leaves the type empty; passing its empty code to DescricaoTipoCobranca
    // would show "À Vista".
    MainTable->FieldByName(QStringLiteral("TIPO_COBRANCA"))
        .SetAsString(especie ? DescricaoTipoCobranca(coluna(especie, "TIPO")) : QString());
}

// Closing with a row still in edit asks first, and the base close runs only when the question has
// been settled.
void TF_Entidade2_Cliente_Item_Cobranca::FormClose(QObject *Sender, CloseAction &Action)
{
    if (editando(MainTable)) {
        switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"),
                                    MsgDlgType::Confirmation, mbYesNoCancel)) {
        case ModalResult::Yes:
            try {
                Grava();
            } catch (const Abort &) {
                // A refused save, such as a species that may not be the default, keeps the window
                // open with the data in it.
                Action = CloseAction::None;
                return;
            }
            break;
        case ModalResult::No:
            MainTable->Cancel();
            break;
        // Cancel, or dismissing the question, keeps the window open and the row in edit.
        default:
            Action = CloseAction::None;
            return;
        }
    }
    TF_DetailGrid2::FormClose(Sender, Action);
}

// Adds nothing but the family; a class of its own lets Opera pick the window by type.
TF_Entidade2_Cliente_Itens_Instrucao_Cobranca::TF_Entidade2_Cliente_Itens_Instrucao_Cobranca(QWidget *Owner)
    : TF_Entidade2_Cliente_Item_Cobranca(Instrucao, Owner)
{
}

TF_Entidade2_Cliente_Detalhe_Especie_Cobranca::TF_Entidade2_Cliente_Detalhe_Especie_Cobranca(QWidget *Owner)
    : TF_Entidade2_Cliente_Item_Cobranca(Especie, Owner)
{
}
