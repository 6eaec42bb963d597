#pragma once

#include "foundation/forms/U_DetailGrid.h"
#include "foundation/forms/U_EntryGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

// The register of postal codes (KAVRO_FIN.CEP) that the entity windows offer.
// The caller creates the list with an owner, shows it modally and frees it:
//
//   F_CepCadastro = Form::CreateForm<TF_CepCadastro>(this);
//   F_CepCadastro->ShowModal();
//   F_CepCadastro->Free();

// The edit mask of a postal code: five digits, a hyphen, three digits; the
// hyphen is stored ("01310-100").
inline constexpr const char *MASCARA_CEP = "00000\\-000;1;_";

// The name of the city whose ID_CIDADE is the given code; empty when there is none.
QString DescricaoCidade(const Variant &Codigo);

// The list's query (cached updates) with its statements.
class Q_Cep_Class : public Query
{
    Q_OBJECT
public:
    explicit Q_Cep_Class(QObject *parent = nullptr);
    UpdateSQL Upd_Cep;
};

// "Detalhes Cep": one postal code of the list's query.
class TF_CepCadastroDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_CepCadastroDetalhe(QWidget *Owner = nullptr);

    DBEdit *E_Cep;
    DBEdit *E_Logradouro;
    DBEdit *E_Codigo_Cidade;
    SpeedButton *B_Pesquisa_Cidade;
    DBEdit *E_Cidade;

    // The city look-up (button, or F3 in the city code): the chosen city's
    // id goes to CODIGO_CIDADE and the code's exit runs.
    void B_Pesquisa_CidadeClick(QObject *Sender);
    // Leaving the city code shows the city's name (empty for an unknown code).
    void E_Codigo_CidadeExit(QObject *Sender);
};

// "Cep": the list of postal codes with their street and city.
class TF_CepCadastro : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_CepCadastro(QWidget *Owner = nullptr);

    Q_Cep_Class *Q_Cep;
    DBGrid *DBGrid1;
    TF_CepCadastroDetalhe *F_CepCadastroDetalhe = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    // The framework's print (nothing: the list names no grid), then the
    // postal-code listing, previewed.
    void B_PrintClick(QObject *Sender) override;
};
