/*
 * Keeps two child lists of the customer, contacts and commercial sections, both edited directly in
 * their grids. They share one path: the add button stores the customer and appends, the event
 * before insertion refuses a second blank row, the one after it sets key and customer, the one
 * before posting rejects incomplete rows, and the one after posting calls GravaLista. Those
 * refusals throw Abort without a message of their own. In the sections grid, leaving a cell or
 * pressing F3 also fills the descriptions, and leaving the last column stores the row or starts
 * another.
 */
#include "entities/core/U_Entidade2_Cliente_Contatos.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using EditoresCliente::Editando;

namespace {

const char *const Contatos = R"(SELECT /*PRG#4358*/ *
  FROM KAVRO_FIN.CLIENTE_CONTATO
 WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY ID_CLIENTE_CONTATO)";
const TabelaGravada TabelaContato{"KAVRO_FIN.CLIENTE_CONTATO",
                                  {"ID_CLIENTE_CONTATO"},
                                  {{"CODIGO_CLIENTE", nullptr, nullptr, true},
                                   {"NOME"},
                                   {"TELEFONE"},
                                   {"E_MAIL"},
                                   {"DATA_ANIVERSARIO"}},
                                  "/*PRG#4358*/"};

// A row whose section or price table vanished is not listed.
const char *const Secoes = R"(SELECT /*PRG#4358*/ S.*,
       SC.DESCRICAO AS DESCRICAO_SECAO,
       TP.NUMERO_TABELA,
       TP.DESCRICAO AS DESCRICAO_TABELA
  FROM KAVRO_VEN.SECAO_COMERCIAL_CLIENTE S
  JOIN KAVRO_VEN.SECAO_COMERCIAL SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL
  JOIN KAVRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = S.SEQUENCIAL_TABELA_PRECO
 WHERE S.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY S.ID_SECAO_COMERCIAL_CLIENTE)";
// The user types NUMERO_TABELA, but the row stores SEQUENCIAL_TABELA_PRECO; Q_SecaoBeforePost
// turns one into the other. The typed number and the descriptions come from joined tables and are
// not listed here.
const TabelaGravada TabelaSecao{"KAVRO_VEN.SECAO_COMERCIAL_CLIENTE",
                                {"ID_SECAO_COMERCIAL_CLIENTE"},
                                {{"ID_SECAO_COMERCIAL"}, {"CODIGO_CLIENTE", nullptr, nullptr, true}, {"SEQUENCIAL_TABELA_PRECO"}},
                                "/*PRG#4358*/"};

// Text made only of spaces counts as empty.
bool vazio(const DataSet &q, const char *coluna)
{
    return q.FieldByName(QLatin1String(coluna)).AsString().trimmed().isEmpty();
}

// The current row is there and nothing of it is filled.
bool linhaEmBranco(const Query *q, std::initializer_list<const char *> Colunas)
{
    // With a closed query or no rows there is no blank row to protect, so the first insertion is
    // let through.
    if (!q->Active() || q->IsEmpty())
        return false;
    // One filled column is enough for the row not to be blank.
    for (const char *c : Colunas)
        if (!vazio(*q, c))
            return false;
    return true;
}

// Callers take a null result as "no such section".
Variant descricaoSecao(const Variant &Secao)
{
    return ValorSQL("SELECT /*PRG#4358*/ DESCRICAO FROM KAVRO_VEN.SECAO_COMERCIAL WHERE ID_SECAO_COMERCIAL = CAST(:ID AS NUMERIC)",
                    {{"ID", Secao}});
}

// The company's price table of the number (its key and description).
std::unique_ptr<Query> tabelaDaEmpresa(const Variant &Numero)
{
    // The number is searched only within the current company: table 5 of another company is not
    // found. The query is returned whole so that callers can test IsEmpty before reading the key,
    // Fields(0), or the description, Fields(1).
    return AbreSQL("SELECT /*PRG#4358*/ SEQUENCIAL_TABELA_PRECO, DESCRICAO FROM KAVRO_VEN.TABELA_PRECO "
                   "WHERE NUMERO_TABELA = CAST(:NUMERO AS NUMERIC) AND CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)",
                   {{"NUMERO", Numero}, {"EMPRESA", RetornaEmpresa()}});
}

} // namespace

void CriaContatosCliente(TF_Entidade2_Cliente &Janela)
{
    new ContatosCliente(Janela);
}

ContatosCliente::ContatosCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("ContatosCliente"));

    TabSheet *contatos = Janela.Aba(AbaCliente::Contatos);
    qryContatoCliente = Consulta(&Janela, QStringLiteral("qryContatoCliente"), QString::fromUtf8(Contatos), TabelaContato);
    qryContatoCliente->BeforeInsert += [this](DataSet &) { qryContatoClienteBeforeInsert(); };
    // Key and customer are filled at insertion; the blank-row test leaves them out, so a new row
    // still counts as blank until the user types something.
    qryContatoCliente->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_CLIENTE_CONTATO")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_CONTATO")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };
    qryContatoCliente->BeforePost += [this](DataSet &) { qryContatoClienteBeforePost(); };
    // Posting a row is followed at once by GravaLista, so there is no separate save button for
    // this list.
    qryContatoCliente->AfterPost += [this](DataSet &) { GravaLista(qryContatoCliente); };
    DBGrid16 = new DBGrid(contatos, QStringLiteral("DBGrid16"), qryContatoCliente);
    DBGrid16->AddColumn(QStringLiteral("NOME"), QStringLiteral("Contato"), 260);
    DBGrid16->AddColumn(QStringLiteral("DATA_ANIVERSARIO"), QStringLiteral("Data Aniversário"), 110, QStringLiteral("dd/mm/yyyy"));
    DBGrid16->AddColumn(QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 130);
    DBGrid16->AddColumn(QStringLiteral("E_MAIL"), QStringLiteral("E-Mail"), 240);
    contatos->AddRow(DBGrid16);
    QWidget *barra = Barra(contatos);
    SpeedButton27 = Botao(barra, QStringLiteral("SpeedButton27"), QStringLiteral("Adiciona"));
    SpeedButton28 = Botao(barra, QStringLiteral("SpeedButton28"), QStringLiteral("Modifica"));
    SpeedButton29 = Botao(barra, QStringLiteral("SpeedButton29"), QStringLiteral("Exclui"));
    SpeedButton27->OnClick = [this](QObject *s) { SpeedButton27Click(s); };
    SpeedButton28->OnClick = [this](QObject *s) { SpeedButton28Click(s); };
    SpeedButton29->OnClick = [this](QObject *s) { SpeedButton29Click(s); };
    Janela.AtalhosGrade(DBGrid16, SpeedButton27, SpeedButton28, SpeedButton29, false);

    TabSheet *secoes = Janela.Aba(AbaCliente::Secoes);
    Q_Secao = Consulta(&Janela, QStringLiteral("Q_Secao"), QString::fromUtf8(Secoes), TabelaSecao);
    Q_Secao->BeforeInsert += [this](DataSet &) { Q_SecaoBeforeInsert(); };
    Q_Secao->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_SECAO_COMERCIAL_CLIENTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_SECAO_COMERCIAL_CLIENTE")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };
    Q_Secao->BeforePost += [this](DataSet &) { Q_SecaoBeforePost(); };
    Q_Secao->AfterPost += [this](DataSet &) { GravaLista(Q_Secao); };
    secoes->AddRow(new Label(secoes, QStringLiteral("lbDicaSecao"), QStringLiteral(" <F3> - Pesquisa Seção e Tabela de Preço")));
    DBGrid17 = new DBGrid(secoes, QStringLiteral("DBGrid17"), Q_Secao);
    DBGrid17->AddColumn(QStringLiteral("ID_SECAO_COMERCIAL"), QStringLiteral("Seção"), 70);
    // Both descriptions are read-only because they follow from the code beside them;
    // DBGrid17ColExit and DBGrid17F3 fill them in.
    DBGrid17->AddColumn(QStringLiteral("DESCRICAO_SECAO"), QStringLiteral("Descrição"), 240)->ReadOnly = true;
    DBGrid17->AddColumn(QStringLiteral("NUMERO_TABELA"), QStringLiteral("Tabela Preço"), 90);
    DBGrid17->AddColumn(QStringLiteral("DESCRICAO_TABELA"), QStringLiteral("Descrição"), 240)->ReadOnly = true;
    DBGrid17->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid17, c); };
    secoes->AddRow(DBGrid17);
    // Connects the grid to the two handlers that react to leaving a column and to F3.
    EditoresCliente::EdicaoNaGrade(&Janela, DBGrid17, [this](DBGridColumn *c) { DBGrid17ColExit(c); }, [this] { DBGrid17F3(); });
    QWidget *barraSecoes = Barra(secoes);
    b_add_secao = Botao(barraSecoes, QStringLiteral("b_add_secao"), QStringLiteral("Adiciona"));
    b_del_secao = Botao(barraSecoes, QStringLiteral("b_del_secao"), QStringLiteral("Exclui"));
    b_add_secao->OnClick = [this](QObject *s) { b_add_secaoClick(s); };
    b_del_secao->OnClick = [this](QObject *s) { b_del_secaoClick(s); };
    // There is no modify button here, hence the nullptr; sections are changed by typing in the
    // cells.
    Janela.AtalhosGrade(DBGrid17, b_add_secao, nullptr, b_del_secao);
}

void ContatosCliente::Abre()
{
    AbreLista(qryContatoCliente);
    AbreLista(Q_Secao);
}

void ContatosCliente::Habilita(bool Editavel)
{
    // The grids stay enabled even when the customer cannot be edited, so their rows can still be
    // browsed; only the read-only state follows Editavel.
    for (DBGrid *g : {DBGrid16, DBGrid17}) {
        g->setEnabled(true);
        g->SetReadOnly(!Editavel);
    }
}

// --- Contacts ----------------------------------------------------------------------------------------

void ContatosCliente::qryContatoClienteBeforeInsert()
{
    // Pressing add twice must not pile up empty rows: if the current row has no name, birthday or
    // telephone, the new insertion is refused. E_MAIL is not tested, so a row holding only an
    // e-mail still counts as blank.
    if (linhaEmBranco(qryContatoCliente, {"NOME", "DATA_ANIVERSARIO", "TELEFONE"}))
        throw Abort();
}

void ContatosCliente::qryContatoClienteBeforePost()
{
    // Name, birthday and telephone are each required and the first empty one stops the post; the
    // e-mail is optional.
    for (const char *c : {"NOME", "DATA_ANIVERSARIO", "TELEFONE"})
        if (vazio(*qryContatoCliente, c))
            throw Abort();
}

void ContatosCliente::SpeedButton27Click(QObject *)
{
    if (!SpeedButton27->isEnabled() || !GravaAntesDoFilho(qryContatoCliente))
        return;
    // May throw Abort from the event before insertion, in which case the focus and column changes
    // below do not happen.
    qryContatoCliente->Append();
    // Focus is moved only when the grid is on screen; the selected column is reset either way, so
    // typing starts at the name.
    if (DBGrid16->isVisible())
        FocaControle(DBGrid16);
    DBGrid16->SetSelectedIndex(0);
}

void ContatosCliente::SpeedButton28Click(QObject *)
{
    if (!SpeedButton28->isEnabled() || !qryContatoCliente->Active() || qryContatoCliente->IsEmpty())
        return;
    // Edit is called only from Browse. A row already being inserted or changed simply continues,
    // with the focus back in its first column.
    if (qryContatoCliente->State() == DataSetState::Browse)
        qryContatoCliente->Edit();
    if (DBGrid16->isVisible())
        FocaControle(DBGrid16);
    DBGrid16->SetSelectedIndex(0);
}

void ContatosCliente::SpeedButton29Click(QObject *)
{
    if (SpeedButton29->isEnabled())
        ExcluiDaLista(qryContatoCliente, QStringLiteral("Deseja excluir o registro ?"));
}

// --- Sections ----------------------------------------------------------------------------------------

void ContatosCliente::Q_SecaoBeforeInsert()
{
    // Same rule as for contacts, applied to the two columns the user types; the descriptions need
    // no test because they derive from these.
    if (linhaEmBranco(Q_Secao, {"ID_SECAO_COMERCIAL", "NUMERO_TABELA"}))
        throw Abort();
}

// Section and price table are both required, and both must exist (a row
// naming none would be stored but never listed again).
void ContatosCliente::Q_SecaoBeforePost()
{
    if (vazio(*Q_Secao, "ID_SECAO_COMERCIAL") || vazio(*Q_Secao, "NUMERO_TABELA"))
        throw Abort();
    // The cell may have been typed and never looked up, so the section is checked again here,
    // whatever description the grid shows.
    if (descricaoSecao(Q_Secao->FieldByName(QStringLiteral("ID_SECAO_COMERCIAL")).Value()).isNull())
        throw Abort();
    const auto tabela = tabelaDaEmpresa(Q_Secao->FieldByName(QStringLiteral("NUMERO_TABELA")).Value());
    if (tabela->IsEmpty())
        throw Abort();
    // Replaces the typed number by the key of the table found. If number 5 belongs to the row with
    // key 120, 120 is what gets stored, and the list query joins on that key.
    Q_Secao->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).SetValue(tabela->Fields(0).Value());
}

void ContatosCliente::b_add_secaoClick(QObject *)
{
    // The section row carries the customer's code, so the customer has to be stored before the row
    // is appended.
    if (!b_add_secao->isEnabled() || !GravaAntesDoFilho(Q_Secao))
        return;
    Q_Secao->Append();
    if (DBGrid17->isVisible())
        FocaControle(DBGrid17);
    DBGrid17->SetSelectedIndex(0);
}

void ContatosCliente::b_del_secaoClick(QObject *)
{
    if (b_del_secao->isEnabled())
        ExcluiDaLista(Q_Secao, QStringLiteral("Deseja excluir o registro ?"));
}

void ContatosCliente::DBGrid17ColExit(DBGridColumn *Coluna)
{
    if (!Coluna)
        return;
    DataSet &q = *Q_Secao;
    // Descriptions are refreshed only while the row is being edited; merely moving through cells
    // changes nothing.
    if (Editando(Q_Secao)) {
        if (Coluna->FieldName == QLatin1String("ID_SECAO_COMERCIAL"))
            q.FieldByName(QStringLiteral("DESCRICAO_SECAO")).SetValue(descricaoSecao(q.FieldByName(QStringLiteral("ID_SECAO_COMERCIAL")).Value()));
        else if (Coluna->FieldName == QLatin1String("NUMERO_TABELA")) {
            // An unknown number only empties the description here. The refusal comes later, in
            // Q_SecaoBeforePost, so the user can still correct the cell.
            const auto tabela = tabelaDaEmpresa(q.FieldByName(QStringLiteral("NUMERO_TABELA")).Value());
            q.FieldByName(QStringLiteral("DESCRICAO_TABELA")).SetValue(tabela->IsEmpty() ? Variant() : tabela->Fields(1).Value());
        }
    }
    // Leaving any column but the last ends here; what follows closes the row.
    if (Coluna != DBGrid17->Columns().last())
        return;
    // The last column left: back to the first, and the row stored or a new one started.
    DBGrid17->SetSelectedIndex(0);
    // In Browse the row has no pending changes, so a new one is started. Otherwise it is posted
    // only when both codes are filled; with the table number still empty it stays in edit and
    // nothing is lost.
    if (q.State() == DataSetState::Browse)
        q.Append();
    else if (!vazio(q, "ID_SECAO_COMERCIAL") && !vazio(q, "NUMERO_TABELA"))
        q.Post();
}

void ContatosCliente::DBGrid17F3()
{
    DBGridColumn *coluna = DBGrid17->FocusedColumn();
    if (!coluna || !Q_Secao->Active())
        return;
    DataSet &q = *Q_Secao;
    if (coluna->FieldName == QLatin1String("ID_SECAO_COMERCIAL")) {
        const Variant v = TF_PesquisaGlobal5->Open(
            QStringLiteral("SELECT  Descricao \"Descrição\" , id_secao_comercial \"Código\"  FROM kavro_ven.secao_comercial "), 2, 1, 1,
            pgWordSearch);
        if (v.isNull())
            return;
        // Edit mode is entered only after a choice, so closing the search leaves the row as it
        // was.
        EditoresCliente::EmEdicao(Q_Secao);
        q.FieldByName(QStringLiteral("ID_SECAO_COMERCIAL")).SetValue(v);
        q.FieldByName(QStringLiteral("DESCRICAO_SECAO")).SetValue(descricaoSecao(v));
    } else if (coluna->FieldName == QLatin1String("NUMERO_TABELA")) {
        const Variant v = TF_PesquisaGlobal5->Open(
            QStringLiteral("SELECT  Descricao \"Descrição\" , numero_tabela \"Número\"  FROM kavro_ven.tabela_preco "), 2, 1, 1,
            pgWordSearch);
        if (v.isNull())
            return;
        EditoresCliente::EmEdicao(Q_Secao);
        q.FieldByName(QStringLiteral("NUMERO_TABELA")).SetValue(v);
        // The description comes from the same company look-up that is used when the number is
        // typed, so F3 and typing give the same result.
        const auto tabela = tabelaDaEmpresa(v);
        q.FieldByName(QStringLiteral("DESCRICAO_TABELA")).SetValue(tabela->IsEmpty() ? Variant() : tabela->Fields(1).Value());
    }
}
