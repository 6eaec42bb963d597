/*
 * Shows the customer's occurrences in a read-only list and sends adding, changing and deleting
 * through one handler to a detail window working on the same query. The query's own events fill
 * the key and defaults of a new row and keep the display columns current on post. Attachments take
 * a separate path: the detail window first posts the row, then writes the file with its own
 * UPDATE, and the list's open button reads it back with its own SELECT. Both statements find the
 * row by SEQUENCIAL_OCORRENCIA_CLIENTE, so the key must be set before a file can be attached.
 */
#include "entities/core/U_Entidade2_Cliente_Ocorrencias.h"

#include "entities/core/ArquivosCliente.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace OcorrenciasClienteSQL {

// Reads the view, while writes go to the table named in TabelaOcorrencia. The file contents are
// left out, so opening the list does not load every attachment; LeArquivo fetches them for one
// row. Rows with the same DATA are ordered by the higher sequence number first.
const char *const Ocorrencias = R"(SELECT /*PRG#4358*/ O.SEQUENCIAL_OCORRENCIA_CLIENTE,
       O.CODIGO_CLIENTE,
       O.DATA,
       O.HISTORICO,
       O.HISTORICO_REDUZIDO,
       O.DATA_AGENDA,
       O.TIPO_OCORRENCIA,
       O.TIPO_CONSULTA,
       O.DESC_TIPO_CONSULTA,
       O.NOME_ARQUIVO,
       O.USUARIO
  FROM KAVRO_FIN.V_OCORRENCIA_CLIENTE O
 WHERE O.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY O.DATA DESC, O.SEQUENCIAL_OCORRENCIA_CLIENTE DESC)";

// The description is built on the first call and the same object is returned afterwards, so the
// reference stays valid. USUARIO, HISTORICO_REDUZIDO and DESC_TIPO_CONSULTA are selected by the
// list but not listed here: they come from the view and are not columns to be written.
const TabelaGravada &TabelaOcorrencia()
{
    static const TabelaGravada t{"KAVRO_FIN.OCORRENCIA_CLIENTE",
                                 {"SEQUENCIAL_OCORRENCIA_CLIENTE"},
                                 {{"CODIGO_CLIENTE"},
                                  {"DATA"},
                                  {"HISTORICO"},
                                  {"DATA_AGENDA"},
                                  {"TIPO_OCORRENCIA"},
                                  {"TIPO_CONSULTA"},
                                  {"NOME_ARQUIVO"},
                                  {"ARQUIVO", "''", nullptr, true}}};
    return t;
}

// The attached file of an occurrence (one statement: text, bytes and name together).
const char *const GravaArquivo = R"(UPDATE /*PRG#4358*/ KAVRO_FIN.OCORRENCIA_CLIENTE
   SET ARQUIVO = :ARQUIVO,
       ARQUIVO_OCORRENCIA = :ARQUIVO_OCORRENCIA,
       NOME_ARQUIVO = :NOME_ARQUIVO
 WHERE SEQUENCIAL_OCORRENCIA_CLIENTE = :SEQUENCIAL_OCORRENCIA_CLIENTE)";

// Brings both stored forms of the file, since the reader falls back to the text when there are no
// bytes.
const char *const LeArquivo = R"(SELECT /*PRG#4358*/ NOME_ARQUIVO, ARQUIVO, ARQUIVO_OCORRENCIA
  FROM KAVRO_FIN.OCORRENCIA_CLIENTE
 WHERE SEQUENCIAL_OCORRENCIA_CLIENTE = :SEQUENCIAL_OCORRENCIA_CLIENTE)";

} // namespace OcorrenciasClienteSQL

namespace {

using namespace Construtores;

// Codes and names are paired by position, and both the look-up and the detail window's radio group
// rely on it: "P" is at index 2, and so is "SPC". A new kind must be put at the same index in both
// lists.
const QStringList Tipos{QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("Z"), QStringLiteral("O")};
const QStringList NomesTipos{QStringLiteral("Serasa"), QStringLiteral("SCI"), QStringLiteral("SPC"), QStringLiteral("Sefaz"),
                             QStringLiteral("Outras")};

// The tests run left to right, so the field is read only when the query is open and has a row; a
// closed or empty list counts as not Sefaz.
bool sefaz(const DataSet &q)
{
    return q.Active() && !q.IsEmpty() && q.FieldByName(QStringLiteral("TIPO_CONSULTA")).AsString() == QLatin1String("Z");
}

} // namespace

// The match is exact and case-sensitive: "Z" is found at index 3 and gives "Sefaz", while "z" is
// not found, and the -1 must be caught before it reaches at().
QString DescricaoTipoConsulta(const QString &Tipo)
{
    const qsizetype i = Tipos.indexOf(Tipo);
    return i < 0 ? QString() : NomesTipos.at(i);
}

// --- The tab -----------------------------------------------------------------------------------

void CriaOcorrenciasCliente(TF_Entidade2_Cliente &Janela)
{
    new OcorrenciasCliente(Janela);
}

OcorrenciasCliente::OcorrenciasCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    setObjectName(QStringLiteral("OcorrenciasCliente"));
    Q_Ocorrencia = Consulta(this, QStringLiteral("Q_Ocorrencia"), QString::fromUtf8(OcorrenciasClienteSQL::Ocorrencias),
                            OcorrenciasClienteSQL::TabelaOcorrencia());
    // The key is drawn as soon as the row is inserted, not on posting, so the detail window
    // already has it when it saves the row and attaches a file. The kind starts as "O", which is
    // an editable one.
    Q_Ocorrencia->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.sq_ocorrencia_cliente")));
        q.FieldByName(QStringLiteral("DATA")).SetValue(RetornaDataHoraServidor());
        q.FieldByName(QStringLiteral("TIPO_OCORRENCIA")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("TIPO_CONSULTA")).SetAsString(QStringLiteral("O"));
    };
    // These two columns are shown by the grid but not written to the table, so they are refreshed
    // by hand to match what was just edited. The whole history is copied, not a shortened one. An
    // unknown kind leaves the present description as it is.
    Q_Ocorrencia->BeforePost += [](DataSet &q) {
        q.FieldByName(QStringLiteral("HISTORICO_REDUZIDO")).SetValue(q.FieldByName(QStringLiteral("HISTORICO")).Value());
        const QString nome = DescricaoTipoConsulta(q.FieldByName(QStringLiteral("TIPO_CONSULTA")).AsString());
        if (!nome.isEmpty())
            q.FieldByName(QStringLiteral("DESC_TIPO_CONSULTA")).SetAsString(nome);
    };

    TabSheet *ts = Janela.Aba(AbaCliente::Ocorrencias);
    DBGrid8 = new DBGrid(ts, QStringLiteral("DBGrid8"), Q_Ocorrencia);
    DBGrid8->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 130);
    DBGrid8->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 90);
    DBGrid8->AddColumn(QStringLiteral("HISTORICO_REDUZIDO"), QStringLiteral("Histórico"), 320);
    DBGrid8->AddColumn(QStringLiteral("DESC_TIPO_CONSULTA"), QStringLiteral("Consulta"), 80);
    DBGrid8->AddColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Anexo"), 160);
    DBGrid8->SetReadOnly(true);
    ts->AddRow(DBGrid8);
    QWidget *barra = Barra(ts);
    SpeedButton14 = Botao(barra, QStringLiteral("SpeedButton14"), QStringLiteral("Adiciona"));
    SpeedButton15 = Botao(barra, QStringLiteral("SpeedButton15"), QStringLiteral("Modifica"));
    SpeedButton16 = Botao(barra, QStringLiteral("SpeedButton16"), QStringLiteral("Exclui"));
    btnArquivo = Botao(barra, QStringLiteral("btnArquivo"), QStringLiteral("&Abrir Anexo"));
    // One handler serves the three buttons and tells them apart by Sender, so the button itself
    // must be passed on.
    for (SpeedButton *b : {SpeedButton14, SpeedButton15, SpeedButton16})
        b->OnClick = [this](QObject *s) { SpeedButton14Click(s); };
    btnArquivo->OnClick = [this](QObject *) { btnArquivoClick(); };
    Janela.AtalhosGrade(DBGrid8, SpeedButton14, SpeedButton15, SpeedButton16);
}

void OcorrenciasCliente::Abre()
{
    AbreLista(Q_Ocorrencia);
}

// The parameter is ignored on purpose of the result: the list can be browsed and its attachments
// opened whether or not the customer is being edited.
void OcorrenciasCliente::Habilita(bool)
{
    DBGrid8->setEnabled(true);
    DBGrid8->SetReadOnly(true);
    btnArquivo->setEnabled(true);
}

void OcorrenciasCliente::SpeedButton14Click(QObject *Sender)
{
    if (!SpeedButton14->isEnabled() && !SpeedButton15->isEnabled() && !SpeedButton16->isEnabled())
        return;
    // The customer is saved first, because a new occurrence refers to it by CODIGO_CLIENTE; if
    // that does not succeed, nothing is opened.
    if (!GravaAntesDoFilho(Q_Ocorrencia))
        return;
    // Only adding makes sense on an empty list; the other two operations need a current row.
    if (Sender != SpeedButton14 && Q_Ocorrencia->IsEmpty())
        return;
    if (Sender == SpeedButton16 && sefaz(*Q_Ocorrencia)) {
        Dialogs::MessageDlg(QStringLiteral("Operação não Permitida! Não é possivel excluir uma ocorrência do Tipo "
                                           "Ocorrência Sefaz."),
                            MsgDlgType::Error, mbOK);
        return;
    }
    // The window is a local object captured by reference, so the operation has to run to its end
    // before this method returns.
    TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia detalhe(&janela);
    OperaFilho(Q_Ocorrencia, [&] {
        if (Sender == SpeedButton14) {
            detalhe.NovoRegistro(Q_Ocorrencia);
        } else if (Sender == SpeedButton15) {
            // A Sefaz row can still be opened for changing, with its date, history and kind
            // locked. The attach button is not part of that lock, so a file may be added to such a
            // row.
            detalhe.HabilitaEdicao(!sefaz(*Q_Ocorrencia));
            detalhe.AlteraRegistro(Q_Ocorrencia);
        } else {
            detalhe.ExcluiRegistro(Q_Ocorrencia);
        }
    });
}

void OcorrenciasCliente::btnArquivoClick()
{
    if (!Q_Ocorrencia->Active() || Q_Ocorrencia->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não há aquivo em anexo! Verifique."), MsgDlgType::Information, mbOK);
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(OcorrenciasClienteSQL::LeArquivo));
    q.ParamByName(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"))
        .SetValue(Q_Ocorrencia->FieldByName(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE")).Value());
    q.Open();
    const QString nome = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString();
    // The file name, not the contents, decides whether there is an attachment; a name of blanks
    // counts as none.
    if (nome.trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não há aquivo em anexo! Verifique."), MsgDlgType::Information, mbOK);
        return;
    }
    QByteArray conteudo = q.FieldByName(QStringLiteral("ARQUIVO_OCORRENCIA")).AsBytes();
    // The bytes are preferred because they are the file as it was read; a row holding only the
    // text form is opened from that text, encoded as UTF-8.
    if (conteudo.isEmpty())
        conteudo = q.FieldByName(QStringLiteral("ARQUIVO")).AsString().toUtf8();
    AbreArquivoCliente(nome, conteudo);
}

// --- "Detalhes Ocorrência" ---------------------------------------------------------------------

TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia::TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia(QWidget *Owner)
    : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia"));
    SetCaption(QStringLiteral("Detalhes Ocorrência"));
    Panel *p = Client();
    dedtData = Campo(p, QStringLiteral("dedtData"), QStringLiteral("Data"), QStringLiteral("DATA"));
    memHistorico = Campo<DBMemo>(p, QStringLiteral("memHistorico"), QStringLiteral("Histórico"), QStringLiteral("HISTORICO"));
    LimitaTexto(memHistorico, 1024);
    // The captions and the stored codes are the two paired lists, so choosing "Sefaz" puts "Z" in
    // TIPO_CONSULTA.
    rgTipoOcorrencia = new DBRadioGroup(p, QStringLiteral("rgTipoOcorrencia"), QStringLiteral("Tipo Ocorrência"), NomesTipos,
                                        nullptr, QStringLiteral("TIPO_CONSULTA"), Tipos);
    p->AddRow(rgTipoOcorrencia);
    edtArquivo = new DBEdit(p, QStringLiteral("edtArquivo"), nullptr, QStringLiteral("NOME_ARQUIVO"));
    edtArquivo->SetReadOnly(true);
    btnArquivo = new SpeedButton(p, QStringLiteral("btnArquivo"), QStringLiteral("&Anexar Arquivo"));
    btnArquivo->OnClick = [this](QObject *) { btnArquivoClick(); };
    p->AddRow(QStringLiteral("Arquivo"), Linha(p, {edtArquivo, btnArquivo}));
    FirstTabField = dedtData;
}

void TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia::HabilitaEdicao(bool Habilita)
{
    dedtData->SetReadOnly(!Habilita);
    memHistorico->SetReadOnly(!Habilita);
    rgTipoOcorrencia->setEnabled(Habilita);
}

void TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia::FormShow(QObject *Sender)
{
    FirstTabField = dedtData;
    TF_DetailGrid2::FormShow(Sender);
    // Attaching is offered only while the row has no file name, which keeps it to one file per
    // occurrence.
    btnArquivo->setEnabled(MainTable && MainTable->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString().trimmed().isEmpty());
}

// The window may have been showing a locked Sefaz row or one with a file. The new row has neither,
// so both restrictions are lifted after the base class has inserted it.
void TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    btnArquivo->setEnabled(true);
    HabilitaEdicao(true);
}

void TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia::btnArquivoClick()
{
    if (!btnArquivo->isEnabled() || !MainTable)
        return;
    // The row is posted before a file is chosen, because GravaArquivo is an UPDATE by key and
    // would find nothing for a row not yet stored. Abort goes on unchanged, so a deliberate stop
    // is not turned into an error message.
    try {
        Grava();
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro ao gravar os dados da Ocorrência do Cliente, não será possivel inserir um "
                                       "arquivo.\r")
                        + QString::fromUtf8(e.what()));
    }
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Anexar Arquivo"),
                                                  QStringLiteral("Arquivos (*.txt;*.pdf;*.doc;*.xls)|*.txt;*.pdf;*.doc;*.xls"));
    // A cancelled choice leaves the name empty: the UPDATE is skipped and the button stays enabled
    // for another try.
    const QString nome = arquivo.isEmpty() ? QString() : QFileInfo(arquivo).fileName();
    if (!arquivo.isEmpty()) {
        const QByteArray conteudo = LeArquivoCliente(arquivo);
        GravaArquivoCliente(OcorrenciasClienteSQL::GravaArquivo,
                            {{"ARQUIVO", TextoDoArquivo(conteudo)},
                             {"ARQUIVO_OCORRENCIA", conteudo},
                             {"NOME_ARQUIVO", nome},
                             {"SEQUENCIAL_OCORRENCIA_CLIENTE",
                              MainTable->FieldByName(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE")).Value()}});
    }
    // The UPDATE went past the dataset, so the name is also set in its row. The box then shows it,
    // and a later post writes the same name.
    MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
    btnArquivo->setEnabled(nome.isEmpty());
}
