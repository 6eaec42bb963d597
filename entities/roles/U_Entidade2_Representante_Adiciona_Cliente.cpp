/*
 * Keeps four option rows in one table, opcoes_, so that enabling, look-up, checking and messages
 * run through the same code for each. Clicking a radio resets the rows in AtivaCampos; a code then
 * arrives typed or from pesquisa, and both paths end in verifica, which shows the name or refuses
 * by throwing Abort. B_OKClick checks the chosen row again, writes the links through
 * AgentesCliente and commits on the entity window. The agent's code is read from
 * F_Entidade2_Representante, so that window must exist.
 */
#include "entities/roles/U_Entidade2_Representante_Adiciona_Cliente.h"

#include "entities/roles/RepresentanteSQL.h"
#include "entities/roles/U_Entidade2_Representante.h"

#include "entities/core/AgentesCliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QIntValidator>
#include <QRadioButton>

TF_Entidade2_Representante_Adiciona_Cliente *F_Entidade2_Representante_Adiciona_Cliente = nullptr;

namespace {

enum { Regiao, Setor, Agente, Cliente };

// Ends the running action by exception, so a caller needs no return after a refusal and no later
// step, such as writing links, is reached.
[[noreturn]] void recusa(const QString &Mensagem, QWidget *Campo)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Information, mbOK);
    if (Campo && Campo->isEnabled())
        Campo->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

} // namespace

TF_Entidade2_Representante_Adiciona_Cliente::TF_Entidade2_Representante_Adiciona_Cliente(QWidget *Owner)
    : TDetail_Form(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Representante_Adiciona_Cliente"));
    SetCaption(QStringLiteral("Adiciona Cliente"));
    auto radio = [this](const char *nome, const char *rotulo) {
        auto *r = new QRadioButton(QString::fromUtf8(rotulo), Client());
        r->setObjectName(QLatin1String(nome));
        connect(r, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { AtivaCampos(); }); });
        return r;
    };
    RadioButton1 = radio("RadioButton1", "Região de Venda");
    RadioButton2 = radio("RadioButton2", "Setor de Entrega");
    RadioButton3 = radio("RadioButton3", "Agente");
    RadioButton4 = radio("RadioButton4", "Todos");
    RadioButton5 = radio("RadioButton5", "Cliente");
    // setChecked does not emit clicked, so AtivaCampos does not run here, while opcoes_ is still
    // unfilled.
    RadioButton4->setChecked(true);
    // Addresses of the member pointers, which lets one loop create the controls and store them: i
    // = 0 fills NumEdit1, SpeedButton1 and Label1. The same i is captured by the exit and click
    // handlers as the row index.
    Edit **campos[] = {&NumEdit1, &NumEdit2, &NumEdit3, &NumEdit4};
    SpeedButton **botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    Label **nomes[] = {&Label1, &Label2, &Label3, &Label4};
    QRadioButton *radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton5};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        *campos[i] = new Edit(Client(), QStringLiteral("NumEdit") + n);
        (*campos[i])->setValidator(new QIntValidator(0, 999999999, *campos[i]));
        *botoes[i] = new SpeedButton(Client(), QStringLiteral("SpeedButton") + n, QStringLiteral("..."));
        *nomes[i] = new Label(Client(), QStringLiteral("Label") + n, QStringLiteral("-"));
        (*campos[i])->OnExit = [this, i](QObject *) { verifica(i); };
        (*botoes[i])->OnClick = [this, i](QObject *) { pesquisa(i); };
        LigaTeclaF3(*campos[i], *botoes[i]);
    }
    // Filled after the loop because each entry copies the control pointers; before it they would
    // not be set.
    opcoes_[Regiao] = {RadioButton1, NumEdit1, SpeedButton1, Label1, RepresentanteSQL::RegioesDoAgente,
                       "Região de Venda Inválida!", "Região de Venda não Informada!"};
    opcoes_[Setor] = {RadioButton2, NumEdit2, SpeedButton2, Label2, RepresentanteSQL::SetoresDoAgente,
                      "Setor de Entrega Inválido!", "Setor de Entrega não Informado!"};
    opcoes_[Agente] = {RadioButton3, NumEdit3, SpeedButton3, Label3, RepresentanteSQL::OutrosAgentes,
                       "Representante Inválido!", "Agente não Informado!"};
    opcoes_[Cliente] = {RadioButton5, NumEdit4, SpeedButton4, Label4, RepresentanteSQL::ClientesSemVinculo,
                        "Cliente Inválido!", "Cliente não Informado!"};
    for (int i = 0; i < 4; ++i)
        Client()->AddRow(Linha(Client(), {radios[i], opcoes_[i].Campo, opcoes_[i].Botao, opcoes_[i].Nome}));
    Client()->AddRow(RadioButton4);
    resize(520, 260);
}

// Read from the agent window at each call instead of being kept, and raised as an Exception when
// that window is missing.
Variant TF_Entidade2_Representante_Adiciona_Cliente::agente() const
{
    if (!F_Entidade2_Representante)
        throw Exception(QStringLiteral("A janela do agente não está aberta."));
    return F_Entidade2_Representante->CodigoRepresentante();
}

// Blank or non-numeric text gives 0, because toLongLong returns 0 on failure. A cleared edit
// therefore counts as "no code", like the "0" that AtivaCampos writes.
qint64 TF_Entidade2_Representante_Adiciona_Cliente::numero(const Edit *e)
{
    return e->Text().trimmed().toLongLong();
}

void TF_Entidade2_Representante_Adiciona_Cliente::FormShow(QObject *Sender)
{
    TDetail_Form::FormShow(Sender);
    AtivaCampos();
}

void TF_Entidade2_Representante_Adiciona_Cliente::AtivaCampos()
{
    for (const Opcao &o : opcoes_) {
        const bool escolhida = o.Radio->isChecked();
        o.Campo->SetText(QStringLiteral("0"));
        o.Campo->setEnabled(escolhida);
        o.Campo->setStyleSheet(escolhida ? QStringLiteral("background: white") : QStringLiteral("background: palette(button)"));
        o.Botao->SetEnabled(escolhida);
        o.Nome->SetCaption(QStringLiteral("-"));
    }
}

void TF_Entidade2_Representante_Adiciona_Cliente::pesquisa(int Indice)
{
    const Opcao &o = opcoes_[Indice];
    // The handlers can be called without a click on the button, so a row that is not chosen is
    // stopped here.
    if (!o.Botao->Enabled())
        return;
    // The agent's code enters the SQL as a number, so no text is placed in the statement.
    const QString sql = QString::fromUtf8(o.Pesquisa).arg(agente().toInt64());
    Variant escolhido;
    // Regions and sectors share a look-up window that is set up through its members before Open;
    // the other two pass everything as arguments.
    if (Indice == Regiao || Indice == Setor) {
        TF_PesquisaGlobal->Query->Close();
        TF_PesquisaGlobal->Query->SQL.SetText(sql);
        TF_PesquisaGlobal->ResultField = 1;
        TF_PesquisaGlobal->WordSearch = false;
        escolhido = TF_PesquisaGlobal->Open();
    } else {
        escolhido = TF_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    }
    // Nothing chosen: the code and the name already shown stay.
    if (escolhido.isNull())
        return;
    o.Campo->SetText(QString::number(escolhido.toInt64()));
    // Setting the text does not leave the edit, so the check that fills in the name is called
    // directly.
    verifica(Indice);
}

// A code other than 0 must be one the option offers; its name goes beside it.
void TF_Entidade2_Representante_Adiciona_Cliente::verifica(int Indice)
{
    const Opcao &o = opcoes_[Indice];
    const qint64 codigo = numero(o.Campo);
    // 0 passes, so the user can leave an untouched edit; B_OKClick is where 0 is refused.
    if (codigo == 0)
        return;
    const Variant ag = agente();
    // Wraps the option's own look-up as a subquery, so a typed code is accepted only when the
    // look-up would list it. The two-argument arg replaces both marks in one pass, so a percent
    // sign inside the inner SQL is left alone.
    const QString sql = QStringLiteral("SELECT X.\"%1\" FROM (%2) X WHERE X.\"Código\" = :CODIGO")
                            .arg(Indice == Regiao || Indice == Setor ? QStringLiteral("Descrição") : QStringLiteral("Razão Social"),
                                 QString::fromUtf8(o.Pesquisa).arg(ag.toInt64()));
    if (Indice == Cliente) {
        // The customer of one of the agent's regions, not linked yet and not blocked.
        if (!AgentesCliente::ClienteNasRegioesDoAgente(codigo, ag))
            recusa(QString::fromUtf8(o.Invalido), o.Campo);
        // Tested ahead of the general query, so a linked or blocked customer is refused with its
        // own reason.
        if (AgentesCliente::PossuiVinculo(codigo, ag))
            recusa(QStringLiteral("Cliente já vinculado a este Agente!"), o.Campo);
        if (AgentesCliente::ClienteBloqueado(codigo))
            recusa(QStringLiteral("Cliente bloqueado! Não pode ser vinculado ao Agente."), o.Campo);
    }
    const Variant nome = ValorSQL(sql.toUtf8().constData(), {{"CODIGO", codigo}});
    if (nome.isNull())
        recusa(QString::fromUtf8(o.Invalido), o.Campo);
    o.Nome->SetCaption(nome.toString());
}

void TF_Entidade2_Representante_Adiciona_Cliente::SpeedButton1Click(QObject *) { pesquisa(Regiao); }
void TF_Entidade2_Representante_Adiciona_Cliente::SpeedButton2Click(QObject *) { pesquisa(Setor); }
void TF_Entidade2_Representante_Adiciona_Cliente::SpeedButton3Click(QObject *) { pesquisa(Agente); }
void TF_Entidade2_Representante_Adiciona_Cliente::SpeedButton4Click(QObject *) { pesquisa(Cliente); }
void TF_Entidade2_Representante_Adiciona_Cliente::NumEdit1Exit(QObject *) { verifica(Regiao); }
void TF_Entidade2_Representante_Adiciona_Cliente::NumEdit2Exit(QObject *) { verifica(Setor); }
void TF_Entidade2_Representante_Adiciona_Cliente::NumEdit3Exit(QObject *) { verifica(Agente); }
void TF_Entidade2_Representante_Adiciona_Cliente::NumEdit4Exit(QObject *) { verifica(Cliente); }

void TF_Entidade2_Representante_Adiciona_Cliente::B_OKClick(QObject *)
{
    for (const int i : {Cliente, Regiao, Setor, Agente})
        if (opcoes_[i].Radio->isChecked() && numero(opcoes_[i].Campo) == 0)
            recusa(QString::fromUtf8(opcoes_[i].Vazio), opcoes_[i].Campo);
    const Variant ag = agente();
    if (RadioButton5->isChecked()) {
        // Checked again: the code may not have been left through its exit.
        verifica(Cliente);
        AgentesCliente::VinculaCliente(numero(NumEdit4), ag);
    } else if (RadioButton3->isChecked()) {
        verifica(Agente);
        AgentesCliente::VinculaClientes(ag, 0, 0, numero(NumEdit3));
    } else {
        for (const int i : {Regiao, Setor})
            if (opcoes_[i].Radio->isChecked())
                verifica(i);
        AgentesCliente::VinculaClientes(ag, RadioButton1->isChecked() ? numero(NumEdit1) : 0,
                                        RadioButton2->isChecked() ? numero(NumEdit2) : 0, Variant());
    }
    // The links are committed with whatever the entity window holds open.
    F_Entidade2_Detalhe->ConfirmaTransacao(PapelEntidade::Representante);
    // The entity window goes on working after the dialog, so a new transaction follows the commit.
    // The customer list is reopened next to show the new links, and the dialog gets its OK result
    // last, when no step has thrown.
    F_Entidade2_Detalhe->IniciaTransacao();
    F_Entidade2_Representante->AbreClientes();
    SetModalResult(ModalResult::OK);
}
