#pragma once

// "Entidade": the list of the entities, filtered by role, by active or
// inactive state and by a free search; it opens the entity window to create,
// change or view an entity, deletes entities and opens the customer
// pre-registrations. Other windows drive it without showing it:
//
//     F_Entidade2 = Form::CreateForm<TF_Entidade2>(nullptr);
//     F_Entidade2->FormShow(nullptr);
//     F_Entidade2->ComboBox1->SetItemIndex(19);           // id_entidade
//     F_Entidade2->ComboBox2->SetItemIndex(3);            // "="
//     F_Entidade2->Word_Search->SetText("7051");
//     F_Entidade2->B_Pesquisa->Click();                   // qryEntidades stands on the entity
//
// and a vehicle register calls entidadeTerceiroPeloCadastroVeiculo for its
// contractor driver.

#include "entities/core/PapeisEntidade.h"

#include "foundation/PesquisaLista.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

#include <array>
#include <functional>
#include <vector>

class QGroupBox;
class QRadioButton;
class TF_Pesquisa_Entidade2;

// One role box of the filter, in the order of the list's parameters TIPO1 to TIPO9.
struct CaixaPapelFiltro {
    const char *Nome;
    const char *Legenda;
    PapelEntidade Papel;
};
const std::array<CaixaPapelFiltro, 9> &CaixasPapelFiltro();

// The search columns of the list, in the order of the field box, with the
// kind of value each compares.
struct CampoPesquisaEntidade {
    const char *Coluna;
    TipoPesquisa Tipo;
};
const std::vector<CampoPesquisaEntidade> &CamposPesquisaEntidade();

// Per role box: the type id of its role and whether the installation uses
// the role (KAVRO_VEN.TIPO_ENTIDADE; no type: id 0, not in use).
struct TipoPapelFiltro {
    int Id = 0;
    bool Ativado = false;
};
std::array<TipoPapelFiltro, 9> LeTiposPapelFiltro();
// Sets TIPO1 to TIPO9 of the list's query.
void DefineTiposFiltro(Query &Lista, const std::array<int, 9> &Tipos);

// Runs Trabalho on Data_Base in a transaction of its own and commits it (a
// savepoint when a transaction is already open, the commit left to its
// owner); a failure rolls back and goes on as an exception.
void ExecutaTransacao(const std::function<void()> &Trabalho);

class TF_Entidade2 : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2(QWidget *Owner = nullptr);

    Query *qryEntidades;
    // The list's current entity as other windows read it (CPF_CNPJ, RG_INSCRICAO ...).
    DataSet *dsEntidades;
    Query *qryExcluiEntidade;
    Query *Q_Tipo_Entidade;
    DBGrid *ListaEntidades;

    // Search row.
    ComboBox *ComboBox1;
    ComboBox *ComboBox2;
    Edit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    SpeedButton *B_Pesquisa;
    RadioGroup *cxRGAtivas;

    // Role filter: CheckBox1 to CheckBox8, cbxTerceiro (in CaixasPapelFiltro's order) and "Todas".
    QGroupBox *GroupBox1;
    std::array<CheckBox *, 9> CaixasPapel{};
    CheckBox *ckTodas;

    SpeedButton *B_PreCadastro;
    SpeedButton *SpeedButton1; // hidden "Pes&quisa": the type-search dialog
    MenuItem *PreCadastro1;
    MenuItem *Pesquisar1;
    TF_Pesquisa_Entidade2 *F_Pesquisa_Entidade2 = nullptr;

    bool alterandoCliente = false;
    bool isNovoCliente = false;
    // The x of each role box's slot, left to right.
    std::array<int, 9> posicao{};

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    // Asks, then deletes the entity in a transaction of its own; an entity
    // other records point to is refused with its name, and any failure
    // leaves the list as it was.
    void B_ExcluiClick(QObject *Sender) override;
    void B_PesquisaClick(QObject *Sender);
    void ListaEntidadesTitleClick(DBGridColumn *Column);
    void B_PreCadastroClick(QObject *Sender);
    void ckTodasClick(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);

    // Reopens the list with the role boxes and the active state; the text of
    // the statement (a search condition) stays.
    void Atualiza_Grid();
    // The search condition of the chosen column and operator; the value is the bind :PESQUISA.
    QString Predicado(const QString &Operador, const CampoPesquisaEntidade &Campo) const;
    // The contractor-driver entry of a vehicle register: Table's
    // CODIGO_FUNCIONARIO names the driver (any operation but "INSERT") and
    // receives the one the entity window ends with (cleared when none).
    void entidadeTerceiroPeloCadastroVeiculo(const QString &operacao, DataSet *table);

private:
    // Shows and places the boxes of the roles in use, unchecks the others.
    void MostraCaixasPapel();
    // Places the visible boxes in their slots and "Todas" after them; the width they take.
    int PosicionaCaixas();
    // "Todas" follows the boxes; TIPO1 to TIPO9 from the boxes (all nine
    // when none is checked), ATIVA from the radio group.
    void DefineParametros();
    // Creates the entity window into F_Entidade2_Detalhe and prepares it (an
    // existing entity opens read-only without the update right).
    void CriaDetalhe(int IdEntidade, bool Insere);
    void LiberaDetalhe();

    QString sqlEntidades_;                    // the list's statement as created
    std::array<TipoPapelFiltro, 9> tipos_{};  // per box
};

// The entity list in use: the first one created, until it is freed (the
// entity window reads the current row's city from it).
extern TF_Entidade2 *F_Entidade2;
