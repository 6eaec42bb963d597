/*
 * Builds three lists of the customer window (owners, dependants and supplier information) and runs
 * their add, change and delete buttons. Each list pairs a query with one record editor: a click
 * handler checks its button and the current row, calls GravaAntesDoFilho, then hands the editor's
 * operation to OperaFilho. Keys and defaults are filled in when a row is inserted, and the owner
 * and information rules run in BeforePost, where an Abort stops the post. The owner check also
 * depends on the entity window being open and on janela.old_percentual, which the change button
 * must store beforehand. Supplier information is a master and detail pair, reloaded whenever the
 * supplier list opens or moves.
 */
#include "entities/core/U_Entidade2_Cliente_Proprietarios.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/ProprietariosCliente.h"
#include "entities/core/U_Entidade2_Cliente_Credito.h"
#include "entities/core/U_Entidade2_Cliente_Dependente.h"
#include "entities/core/U_Entidade2_Cliente_Informacao.h"
#include "entities/core/U_Entidade2_Cliente_Proprietario.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

// P.* brings the key and CODIGO_CLIENTE along with the grid's columns; AfterInsert fills both, so
// they must stay in the result.
const char *const Proprietarios = R"(SELECT /*PRG#4358*/ P.*
  FROM KAVRO_FIN.CLIENTE_PROPRIETARIO P
 WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY P.ID_CLIENTE_PROPRIETARIO)";
// The table, its key and the columns written back. A field added to the editor is stored only if
// it is also listed here.
const TabelaGravada TabelaProprietario{
    "KAVRO_FIN.CLIENTE_PROPRIETARIO",
    {"ID_CLIENTE_PROPRIETARIO"},
    {{"CODIGO_CLIENTE"}, {"NOME"}, {"CPF"}, {"PERCENTUAL"}, {"DATA_ENTRADA"}},
    "/*PRG#4358*/"};

// The two CASE and ARRAY columns are texts for the grid and are not written. The array counts from
// 1, so GRAU_PARENTESCO 1 gives 'Filho(a)', 7 gives 'Conjuge' and 8 'Outros'; a number outside 1
// to 8 gives null. The order of the names is therefore tied to the stored numbers: a new one may
// only go at the end.
const char *const Dependentes = R"(SELECT /*PRG#4358*/ D.*,
       CASE D.SEXO WHEN 'M' THEN 'Masculino' WHEN 'F' THEN 'Feminino' END AS SEXO_DEPENDENTE,
       (ARRAY['Filho(a)','Pais','Irmão(a)','Avós','Neto(a)','Sobrinho(a)','Conjuge','Outros'])[D.GRAU_PARENTESCO]
           AS PARENTESCO
  FROM KAVRO_FIN.DEPENDENTES D
 WHERE D.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY D.NOME)";
// The birth date is stored as a day.
const TabelaGravada TabelaDependente{
    "KAVRO_FIN.DEPENDENTES",
    {"SEQUENCIAL_DEPENDENTES"},
    {{"CODIGO_CLIENTE"}, {"NOME"}, {"DATA_NASCIMENTO", "CAST(:DATA_NASCIMENTO AS DATE)"}, {"SEXO"},
     {"GRAU_PARENTESCO"}, {"RG"}, {"CPF"}, {"INATIVO"}},
    "/*PRG#4358*/"};

// CLIENTE_FORNECEDOR holds one row per piece of information, so a supplier with three of them
// would show three times; DISTINCT reduces that to one line per supplier.
const char *const Fornecedores = R"(SELECT /*PRG#4358*/ DISTINCT CF.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL
  FROM KAVRO_FIN.CLIENTE_FORNECEDOR CF
  JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
 WHERE CF.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY CF.CODIGO_FORNECEDOR)";
// DESCRICAO_VALOR is looked up by type and value together, because the same value can mean
// different things under different types. It is null when the type has no such value listed, and
// the row still shows. The joins to type and supplier are inner ones, so a row lacking either is
// left out.
const char *const Informacoes = R"(SELECT /*PRG#4358*/ CF.*,
       TI.DESCRICAO,
       F.RAZAO_SOCIAL,
       (SELECT V.DESCRICAO FROM KAVRO_FIN.TIPO_INFORMACAO_VALOR V
         WHERE V.ID_TIPO_INFORMACAO = CF.ID_TIPO_INFORMACAO AND V.VALOR = CF.VALOR) AS DESCRICAO_VALOR
  FROM KAVRO_FIN.CLIENTE_FORNECEDOR CF
  JOIN KAVRO_FIN.TIPO_INFORMACAO TI ON TI.ID_TIPO_INFORMACAO = CF.ID_TIPO_INFORMACAO
  JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
 WHERE CF.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND CF.CODIGO_FORNECEDOR = :FORNECEDOR
 ORDER BY CF.ID_CLIENTE_FORNECEDOR)";
// Supplier and type are written once; a change writes the value only.
const TabelaGravada TabelaInformacao{
    "KAVRO_FIN.CLIENTE_FORNECEDOR",
    {"ID_CLIENTE_FORNECEDOR"},
    {{"CODIGO_CLIENTE", nullptr, nullptr, true}, {"CODIGO_FORNECEDOR", nullptr, nullptr, true},
     {"ID_TIPO_INFORMACAO", nullptr, nullptr, true}, {"VALOR"}},
    "/*PRG#4358*/"};

// Gives the owner check a reference it can use without testing for null; with the entity window
// closed the check ends in an error message rather than a crash.
TF_Entidade2_Detalhe &entidade()
{
    if (!F_Entidade2_Detalhe)
        throw Exception(QStringLiteral("A janela da entidade não está aberta."));
    return *F_Entidade2_Detalhe;
}

// A refusal of the row being posted: its message, then a silent stop.
[[noreturn]] void recusa(const QString &Mensagem)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    throw Abort();
}

// The click handlers are public and can be called without a click, so each of them asks this
// first. Qt also reports a button as disabled while one of its parent widgets is disabled, so
// locking a whole panel stops the handlers too.
bool habilitado(const SpeedButton *b)
{
    return b->isEnabled();
}

} // namespace

void CriaPessoasCliente(TF_Entidade2_Cliente &Janela)
{
    // The pointers are not kept here: each part creates its own queries, grid and editor in its
    // constructor and connects its handlers. The lists stay closed until Abre is called.
    new SociosCliente(Janela);
    new DependentesCliente(Janela);
    new InformacoesCliente(Janela);
}

// --- Owners ------------------------------------------------------------------------------------

SociosCliente::SociosCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("SociosCliente"));
    Q_Entidade2_Proprietario = Consulta(&Janela, QStringLiteral("Q_Entidade2_Proprietario"),
                                        QString::fromUtf8(Proprietarios), TabelaProprietario);
    // Set again after each open, when the fields are there to take it. A share of 33.5 then shows
    // with two decimals.
    Q_Entidade2_Proprietario->AfterOpen += [](DataSet &q) {
        q.FieldByName(QStringLiteral("PERCENTUAL")).SetDisplayFormat(QStringLiteral("##0.00"));
    };
    // The rules hang on the query and not on the buttons, so they hold for a row inserted or
    // posted from the editor as well.
    Q_Entidade2_Proprietario->AfterInsert += [this](DataSet &) { AfterInsert(); };
    Q_Entidade2_Proprietario->BeforePost += [this](DataSet &) { BeforePost(); };

    Panel *grupo = Grupo(Janela.Aba(AbaCliente::DadosPessoais), QStringLiteral("Proprietários"));
    DBGrid10 = new DBGrid(grupo, QStringLiteral("DBGrid10"), Q_Entidade2_Proprietario);
    DBGrid10->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300);
    DBGrid10->AddColumn(QStringLiteral("CPF"), QStringLiteral("CPF/CNPJ"), 150);
    DBGrid10->AddColumn(QStringLiteral("PERCENTUAL"), QStringLiteral("Percentual"), 80);
    // The grid only shows rows; typing goes through the editor, whose boxes BeforePost reads.
    DBGrid10->SetReadOnly(true);
    grupo->AddRow(DBGrid10);
    const auto b = EditoresCliente::BotoesDaLista(Janela, grupo, DBGrid10, {"B_ADICIONA2", "Adiciona"},
                                                  {"B_MODIFICA2", "Modifica"}, {"B_EXCLUI2", "Exclui"});
    B_ADICIONA2 = b.Adiciona;
    B_MODIFICA2 = b.Modifica;
    B_EXCLUI2 = b.Exclui;
    B_ADICIONA2->OnClick = [this](QObject *s) { B_ADICIONA2Click(s); };
    B_MODIFICA2->OnClick = [this](QObject *s) { B_MODIFICA2Click(s); };
    B_EXCLUI2->OnClick = [this](QObject *s) { B_EXCLUI2Click(s); };
    // One editor serves adding, changing and deleting. It must exist before a row is posted, since
    // BeforePost reads the name and document from its boxes.
    Editor = Form::CreateForm<TF_Entidade2_Cliente_Proprietario>(&Janela);
}

void SociosCliente::Abre()
{
    // Also the way to refresh the list after the customer changes, since the query is filtered by
    // CODIGO_CLIENTE.
    AbreLista(Q_Entidade2_Proprietario);
}

void SociosCliente::AfterInsert()
{
    // Customer and key are filled in as soon as the row exists, so the editor need not ask for
    // them. The key is taken from the sequence at this point, not at the post, so a cancelled row
    // can leave a gap in the numbers. The share starts at 0 rather than null.
    DataSet &q = *Q_Entidade2_Proprietario;
    q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    q.FieldByName(QStringLiteral("ID_CLIENTE_PROPRIETARIO"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_PROPRIETARIO")));
    q.FieldByName(QStringLiteral("PERCENTUAL")).SetAsInteger(0);
}

// The owner check, in its order. It only reads: nothing is committed, so what
// the entity and customer windows hold stays theirs to save or drop.
void SociosCliente::BeforePost()
{
    DataSet &q = *Q_Entidade2_Proprietario;
    const TConfigEntidade config = entidade().Config();
    const QString documento = Editor->DBEdit2->Text();
    // RecusaDocumento returns the reason for refusing, and an empty text means the document is
    // accepted. recusa does not return, so the steps below run only for an accepted document.
    if (config.ValidarCnpjCpf == 1)
        if (const QString r = ProprietariosCliente::RecusaDocumento(documento); !r.isEmpty())
            recusa(r);
    // The rest of the check, from the customer's own document to the total share and the other
    // customers, applies only with this setting at 1; otherwise the row is posted now.
    if (config.AprovacaoLimiteCredito != 1)
        return;
    // A customer may not be listed as its own owner, so the row's document is compared with that
    // of the entity.
    if (ProprietariosCliente::MesmoDocumento(q.FieldByName(QStringLiteral("CPF")).AsString(),
                                             entidade().qryEntidade->FieldByName(QStringLiteral("CPF_CNPJ")).AsString()))
        recusa(QStringLiteral("CPF/CNPJ Inválido !"));

    // The sum covers the rows already stored, including the old share of a row being changed.
    // COALESCE makes it 0 for the first owner, when there is nothing to sum.
    const double gravada = ValorSQL("SELECT /*PRG#4358*/ COALESCE(SUM(PERCENTUAL), 0) FROM KAVRO_FIN.CLIENTE_PROPRIETARIO "
                                    "WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE",
                                    {{"CODIGO_CLIENTE", CodigoCliente()}})
                               .toDouble();
    // The old share has to be told apart from the stored sum, or it would count twice. With owners
    // at 60 and 40, changing the 40 to 30 gives gravada 100, anterior 40 and a new share of 30, a
    // real total of 100 - 40 + 30 = 90. A new row has no stored share, so 0 is passed.
    const double anterior = q.State() == DataSetState::Insert ? 0 : janela.old_percentual;
    // The share as the row holds it: what was typed, also when "Percentual"
    // was never left.
    Editor->percentual = q.FieldByName(QStringLiteral("PERCENTUAL")).AsFloat();
    // A total below 100% only warns and the post goes on, because owners are entered one at a time
    // and the first ones seldom reach it. A total above 100% refuses the row; that last case needs
    // no break, as recusa does not return.
    switch (ProprietariosCliente::TotalParticipacao(gravada, anterior, Editor->percentual)) {
    case ProprietariosCliente::Participacao::Abaixo:
        Dialogs::MessageDlg(QStringLiteral("Percentual sobre participação não Excedeu 100%"), MsgDlgType::Warning, mbOK);
        break;
    case ProprietariosCliente::Participacao::Completa:
        break;
    case ProprietariosCliente::Participacao::Excede:
        recusa(QStringLiteral("Percentual sobre participação Excede 100%"));
    }

    const auto outros = AbreSQL("SELECT /*PRG#4358*/ CODIGO_CLIENTE FROM KAVRO_FIN.CLIENTE_PROPRIETARIO "
                                "WHERE CPF = :CPF ORDER BY ID_CLIENTE_PROPRIETARIO",
                                {{"CPF", documento}});
    // Collects the customer codes in the order their owner rows were numbered, to be named in the
    // question below.
    QStringList clientes;
    for (; !outros->Eof(); outros->Next())
        clientes << outros->Fields(0).AsString();
    // Nobody has this document on record as an owner, so there is nothing to ask and the post goes
    // on.
    if (clientes.isEmpty())
        return;
    const QString pergunta = QStringLiteral("O sócio ") + Editor->DBEdit1->Text()
                             + QStringLiteral(" é também sócio do(s) seguinte(s) cliente(s): ") + clientes.join(QStringLiteral(", "))
                             + QStringLiteral(".") + QStringLiteral(" Deseja continuar o Cadastramento do mesmo?");
    // Any answer other than Yes stops the post. Abort shows no further message, as the user has
    // just made the choice.
    if (Dialogs::MessageDlg(pergunta, MsgDlgType::Information, mbYesNo) != ModalResult::Yes)
        throw Abort();
}

void SociosCliente::B_ADICIONA2Click(QObject *)
{
    // GravaAntesDoFilho stands last so that the short circuit keeps it from running for a disabled
    // button. When it returns false the editor is not opened.
    if (!habilitado(B_ADICIONA2) || !GravaAntesDoFilho(Q_Entidade2_Proprietario))
        return;
    // The editor's call is passed as a function so that OperaFilho surrounds it. The refresh that
    // follows comes after the editor is done, and it is skipped when the window has no
    // CreditoCliente among its children.
    OperaFilho(Q_Entidade2_Proprietario, [this] { Editor->NovoRegistro(Q_Entidade2_Proprietario); });
    // The credit requests and documents of a customer with a registration type are shown again.
    if (!janela.qryCliente->FieldByName(QStringLiteral("ID_TIPO_CADASTRO")).IsNull())
        if (auto *credito = janela.findChild<CreditoCliente *>())
            credito->Abre();
}

void SociosCliente::B_MODIFICA2Click(QObject *)
{
    // Unlike adding, changing needs a current row, so an empty list ends the click before
    // GravaAntesDoFilho is reached.
    if (!habilitado(B_MODIFICA2) || Q_Entidade2_Proprietario->IsEmpty() || !GravaAntesDoFilho(Q_Entidade2_Proprietario))
        return;
    // Must be stored before the editor opens: by the time BeforePost runs, PERCENTUAL already
    // holds the newly typed share, and the old one is needed to work out the total.
    janela.old_percentual = Q_Entidade2_Proprietario->FieldByName(QStringLiteral("PERCENTUAL")).AsFloat();
    OperaFilho(Q_Entidade2_Proprietario, [this] { Editor->AlteraRegistro(Q_Entidade2_Proprietario); });
}

void SociosCliente::B_EXCLUI2Click(QObject *)
{
    // The same three conditions as for changing, in the same order; old_percentual is not needed
    // here.
    if (!habilitado(B_EXCLUI2) || Q_Entidade2_Proprietario->IsEmpty() || !GravaAntesDoFilho(Q_Entidade2_Proprietario))
        return;
    OperaFilho(Q_Entidade2_Proprietario, [this] { Editor->ExcluiRegistro(Q_Entidade2_Proprietario); });
}

// --- Dependants --------------------------------------------------------------------------------

DependentesCliente::DependentesCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("DependentesCliente"));
    Q_Dependentes = Consulta(&Janela, QStringLiteral("Q_Dependentes"), QString::fromUtf8(Dependentes), TabelaDependente);
    // A new dependant starts as 'M', relationship 1, which the list query shows as 'Filho(a)', and
    // 0 in INATIVO, so it is not painted red. The user can change these in the editor before
    // posting.
    Q_Dependentes->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("SEQUENCIAL_DEPENDENTES"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_DEPENDENTES")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("SEXO")).SetAsString(QStringLiteral("M"));
        q.FieldByName(QStringLiteral("GRAU_PARENTESCO")).SetAsInteger(1);
        q.FieldByName(QStringLiteral("INATIVO")).SetAsInteger(0);
    };

    TabSheet *ts = Janela.Aba(AbaCliente::Dependentes);
    DBGrid9 = new DBGrid(ts, QStringLiteral("DBGrid9"), Q_Dependentes);
    DBGrid9->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 260);
    DBGrid9->AddColumn(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("Data Nascimento"), 110);
    DBGrid9->AddColumn(QStringLiteral("SEXO_DEPENDENTE"), QStringLiteral("Sexo"), 90);
    DBGrid9->AddColumn(QStringLiteral("PARENTESCO"), QStringLiteral("Grau Parentesco"), 110);
    DBGrid9->AddColumn(QStringLiteral("CPF"), QStringLiteral("CPF"), 120);
    DBGrid9->AddColumn(QStringLiteral("RG"), QStringLiteral("RG"), 110);
    DBGrid9->SetReadOnly(true);
    // The selected row in white; an inactive dependant in red.
    DBGrid9->OnCellColors = [this](int Linha, DBGridColumn *, bool Selecionada) -> CellColors {
        // Tested first, so a selected inactive dependant shows in white and turns red again once
        // another row is selected. The first member of CellColors is left empty, which sets no
        // colour of its own there.
        if (Selecionada)
            return {{}, Qt::white};
        // The field only says which column is wanted. The value is taken from the grid's model for
        // the row being painted, because the query itself stands on the current row, and reading
        // it there would give all rows the same colour.
        const Field &inativo = Q_Dependentes->FieldByName(QStringLiteral("INATIVO"));
        if (DBGrid9->Model()->ValueAt(Linha, inativo).toInt() == 1)
            return {{}, Qt::red};
        return {};
    };
    ts->AddRow(DBGrid9);
    const auto b = EditoresCliente::BotoesDaLista(Janela, ts, DBGrid9, {"b_adiciona_dependente", "Adiciona"},
                                                  {"b_modifica_dependente", "Modifica"}, {"b_exclui_dependente", "Exclui"});
    b_adiciona_dependente = b.Adiciona;
    b_modifica_dependente = b.Modifica;
    b_exclui_dependente = b.Exclui;
    b_adiciona_dependente->OnClick = [this](QObject *s) { b_adiciona_dependenteClick(s); };
    b_modifica_dependente->OnClick = [this](QObject *s) { b_modifica_dependenteClick(s); };
    b_exclui_dependente->OnClick = [this](QObject *s) { b_exclui_dependenteClick(s); };
    Editor = Form::CreateForm<TF_Entidade2_Cliente_Dependente>(&Janela);
    // The editor's creation takes only the window, so its link back to this list is set here,
    // before a button can open it.
    Editor->Dependentes = this;
}

void DependentesCliente::Abre()
{
    AbreLista(Q_Dependentes);
}

void DependentesCliente::b_adiciona_dependenteClick(QObject *)
{
    // An empty list is no obstacle here, as the first dependant is added the same way.
    if (!habilitado(b_adiciona_dependente) || !GravaAntesDoFilho(Q_Dependentes))
        return;
    OperaFilho(Q_Dependentes, [this] { Editor->NovoRegistro(Q_Dependentes); });
}

void DependentesCliente::b_modifica_dependenteClick(QObject *)
{
    // IsEmpty guards AlteraRegistro, which needs a current row to work on.
    if (!habilitado(b_modifica_dependente) || Q_Dependentes->IsEmpty() || !GravaAntesDoFilho(Q_Dependentes))
        return;
    OperaFilho(Q_Dependentes, [this] { Editor->AlteraRegistro(Q_Dependentes); });
}

void DependentesCliente::b_exclui_dependenteClick(QObject *)
{
    // The row test comes before GravaAntesDoFilho, so a click on an empty list has no effect at
    // all.
    if (!habilitado(b_exclui_dependente) || Q_Dependentes->IsEmpty() || !GravaAntesDoFilho(Q_Dependentes))
        return;
    OperaFilho(Q_Dependentes, [this] { Editor->ExcluiRegistro(Q_Dependentes); });
}

// --- Supplier information ----------------------------------------------------------------------

InformacoesCliente::InformacoesCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("InformacoesCliente"));
    // Made by hand and without a TabelaGravada, because this list is only read; changes go to the
    // information query.
    Q_Entidade2_Fornecedor = new Query(QStringLiteral("Data_Base"), &Janela);
    Q_Entidade2_Fornecedor->setObjectName(QStringLiteral("Q_Entidade2_Fornecedor"));
    Q_Entidade2_Fornecedor->SQL.SetText(QString::fromUtf8(Fornecedores));
    // Both events are needed: moving to another supplier reloads its information, and opening the
    // list does so even when it is empty, so that rows of an earlier customer do not stay on show.
    // The handlers use Q_Entidade2_Informacao, which is created just below, so the supplier list
    // must not be opened before that.
    Q_Entidade2_Fornecedor->AfterScroll += [this](DataSet &) { AbreInformacoes(); };
    Q_Entidade2_Fornecedor->AfterOpen += [this](DataSet &) { AbreInformacoes(); };
    Q_Entidade2_Informacao = Consulta(&Janela, QStringLiteral("Q_Entidade2_Informacao"), QString::fromUtf8(Informacoes),
                                      TabelaInformacao);
    // Only customer and key are preset; supplier and type are left for the editor, and
    // TabelaInformacao writes them only when the row is new.
    Q_Entidade2_Informacao->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("ID_CLIENTE_FORNECEDOR"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_FORNECEDOR")));
    };
    Q_Entidade2_Informacao->BeforePost += [this](DataSet &) { BeforePost(); };

    TabSheet *ts = Janela.Aba(AbaCliente::Informacoes);
    Panel *fornecedores = Grupo(ts, QStringLiteral("Fornecedores"));
    DBGrid11 = new DBGrid(fornecedores, QStringLiteral("DBGrid11"), Q_Entidade2_Fornecedor);
    DBGrid11->AddColumn(QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Fornec."), 70);
    DBGrid11->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 260);
    DBGrid11->SetReadOnly(true);
    fornecedores->AddRow(DBGrid11);
    Panel *especificas = Grupo(ts, QStringLiteral("Informações Específicas"));
    DBGrid12 = new DBGrid(especificas, QStringLiteral("DBGrid12"), Q_Entidade2_Informacao);
    DBGrid12->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Informação"), 200);
    DBGrid12->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 120);
    DBGrid12->AddColumn(QStringLiteral("DESCRICAO_VALOR"), QStringLiteral("Descrição"), 200);
    DBGrid12->SetReadOnly(true);
    especificas->AddRow(DBGrid12);
    const auto b = EditoresCliente::BotoesDaLista(Janela, especificas, DBGrid12, {"B_Adiciona_Info_Especificas", "Adiciona"},
                                                  {"B_modifica_Info_Especificas", "Modifica"},
                                                  {"B_Exclui_Info_Especificas", "Exclui"});
    B_Adiciona_Info_Especificas = b.Adiciona;
    B_modifica_Info_Especificas = b.Modifica;
    B_Exclui_Info_Especificas = b.Exclui;
    B_Adiciona_Info_Especificas->OnClick = [this](QObject *s) { B_Adiciona_Info_EspecificasClick(s); };
    B_modifica_Info_Especificas->OnClick = [this](QObject *s) { B_modifica_Info_EspecificasClick(s); };
    B_Exclui_Info_Especificas->OnClick = [this](QObject *s) { B_Exclui_Info_EspecificasClick(s); };
    Editor = Form::CreateForm<TF_Entidade2_Cliente_Informacao>(&Janela);
}

void InformacoesCliente::Abre()
{
    // Opening the suppliers is enough, as their AfterOpen handler loads the information.
    AbreLista(Q_Entidade2_Fornecedor);
}

void InformacoesCliente::AbreInformacoes()
{
    Query *q = Q_Entidade2_Informacao;
    // Closed first so that the new parameter values take effect with the next Open.
    q->Close();
    q->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    // With no supplier the parameter is null, and in SQL a comparison with null is never true, so
    // no rows come back. The query is still opened, which leaves it ready for a customer's first
    // piece of information.
    q->ParamByName(QStringLiteral("FORNECEDOR"))
        .SetValue(Q_Entidade2_Fornecedor->IsEmpty() ? Variant()
                                                    : Q_Entidade2_Fornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    q->Open();
}

void InformacoesCliente::BeforePost()
{
    // Whether a value is allowed depends on its type, so both are read from the row about to be
    // posted. A refusal aborts the post and nothing of the row is written.
    const Variant tipo = Q_Entidade2_Informacao->FieldByName(QStringLiteral("ID_TIPO_INFORMACAO")).Value();
    if (!ValorInformacaoAceito(tipo, Q_Entidade2_Informacao->FieldByName(QStringLiteral("VALOR")).AsString()))
        recusa(QStringLiteral("Valor inválido para este tipo de informação !"));
}

void InformacoesCliente::B_Adiciona_Info_EspecificasClick(QObject *)
{
    if (!habilitado(B_Adiciona_Info_Especificas) || !GravaAntesDoFilho(Q_Entidade2_Informacao))
        return;
    // The new row may be the first one for its supplier, who then appears in the DISTINCT list
    // only once that list is read again.
    OperaFilho(Q_Entidade2_Informacao, [this] { Editor->NovoRegistro(Q_Entidade2_Informacao); });
    // Written (or not): the suppliers and their information are read again.
    AbreLista(Q_Entidade2_Fornecedor);
}

void InformacoesCliente::B_modifica_Info_EspecificasClick(QObject *)
{
    if (!habilitado(B_modifica_Info_Especificas) || Q_Entidade2_Informacao->IsEmpty() || !GravaAntesDoFilho(Q_Entidade2_Informacao))
        return;
    // Remembered before the editor runs, because reopening the supplier list loses the current
    // position.
    const Variant fornecedor = Q_Entidade2_Fornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    OperaFilho(Q_Entidade2_Informacao, [this] { Editor->AlteraRegistro(Q_Entidade2_Informacao); });
    AbreLista(Q_Entidade2_Fornecedor);
    // Returns to the supplier just worked on, and the move reloads its information through
    // AfterScroll. The supplier is still there to be found, since a change writes only the value.
    Q_Entidade2_Fornecedor->Locate(QStringLiteral("CODIGO_FORNECEDOR"), fornecedor);
}

void InformacoesCliente::B_Exclui_Info_EspecificasClick(QObject *)
{
    if (!habilitado(B_Exclui_Info_Especificas) || Q_Entidade2_Informacao->IsEmpty() || !GravaAntesDoFilho(Q_Entidade2_Informacao))
        return;
    OperaFilho(Q_Entidade2_Informacao, [this] { Editor->ExcluiRegistro(Q_Entidade2_Informacao); });
    // Deleting a supplier's last piece of information removes the supplier from this list as well,
    // so the old position is not looked up again.
    AbreLista(Q_Entidade2_Fornecedor);
}
