#pragma once

// The supplier window's page "Fornecimento": the material families and
// groups the supplier serves and, for the family/group under the cursor, the
// materials it supplies. Rows are edited in the record windows of
// JanelasFornecimento.h; everything is written into the transaction the
// entity window holds open.

#include <QObject>

#include "platform/db/Variant.h"

class DBGrid;
class Query;
class SpeedButton;
class TabSheet;
class TF_Entidade2_Fornecedor;

class FornecimentoFornecedor : public QObject
{
    Q_OBJECT
public:
    FornecimentoFornecedor(TF_Entidade2_Fornecedor &Janela, TabSheet *Pagina);

    Query *qryGrupoFornecedor;
    Query *qryFornecimento;
    DBGrid *dbgGrupoFornecedor;
    DBGrid *DBGrid5; // materials (several rows can be chosen)
    SpeedButton *sbInsGrupoFornecedor, *sbEditGrupoFornecedor, *sbDelGrupoFornecedor, *sbAdicionaTodosGrupoFornecedor;
    SpeedButton *sbInsMaterialFornecedor, *sbEditMaterialFornecedor, *sbDelMaterialFornecedor;

    // Reads the supplier's links (and the first one's materials).
    void Abre();
    // After a window stored a row: the list read again, standing on it.
    void AtualizaGridFamiliaGrupo(const Variant &Familia, const Variant &Grupo);
    void AtualizaGridMaterial(const Variant &Material);
    void AtualizaBotoesFornecimento();

    void sbInsGrupoFornecedorClick();
    void sbEditGrupoFornecedorClick();
    // Refused while the supplier has materials of the family and group.
    void sbDelGrupoFornecedorClick();
    void sbAdicionaTodosGrupoFornecedorClick();
    // Links every missing material of the family/group at once (one
    // all-or-nothing insert), or opens the material window.
    void sbInsMaterialFornecedorClick();
    void sbEditMaterialFornecedorClick();
    // Deletes the chosen materials in one statement.
    void sbDelMaterialFornecedorClick();

private:
    Variant CodigoFornecedor() const;
    void AbreMateriais();
    template <class Janela, class Prepara>
    void AbreJanela(Prepara Preparo);
    TF_Entidade2_Fornecedor &janela_;
};
